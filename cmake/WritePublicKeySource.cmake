# Turns files each holding an Ed25519 public key as 64 hex digits into a C++ source.
# KEY_FILES: the files, separated by "|" (a CMake list cannot pass through a command line).
string(REPLACE "|" ";" key_files "${KEY_FILES}")
set(keys "")
foreach(key_file IN LISTS key_files)
    file(READ "${key_file}" key)
    string(STRIP "${key}" key)
    string(TOLOWER "${key}" key)
    if(NOT key MATCHES "^[0-9a-f]+$")
        message(FATAL_ERROR "${key_file} must hold 64 hexadecimal digits")
    endif()
    string(LENGTH "${key}" key_length)
    if(NOT key_length EQUAL 64)
        message(FATAL_ERROR "${key_file} must hold 64 hexadecimal digits, not ${key_length}")
    endif()
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " bytes "${key}")
    string(APPEND keys "    {{${bytes}}},\n")
endforeach()
if(keys STREQUAL "")
    message(FATAL_ERROR "no update public key given")
endif()
file(WRITE "${OUT}.tmp"
"// Generated from ${KEY_FILES}; do not edit.
#include \"update/UpdatePublicKey.h\"

namespace vantel {
namespace {
const UpdateKey kKeys[] = {
${keys}};
}
const std::span<const UpdateKey> kUpdatePublicKeys{kKeys};
}
")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")

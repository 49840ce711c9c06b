# Turns a file holding an Ed25519 public key as 64 hex digits into a C++ source.
file(READ "${KEY_FILE}" key)
string(STRIP "${key}" key)
string(TOLOWER "${key}" key)
if(NOT key MATCHES "^[0-9a-f]+$")
    message(FATAL_ERROR "${KEY_FILE} must hold 64 hexadecimal digits")
endif()
string(LENGTH "${key}" key_length)
if(NOT key_length EQUAL 64)
    message(FATAL_ERROR "${KEY_FILE} must hold 64 hexadecimal digits, not ${key_length}")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " bytes "${key}")
file(WRITE "${OUT}.tmp"
"// Generated from ${KEY_FILE}; do not edit.
#include \"update/UpdatePublicKey.h\"

namespace vantel {
const std::array<unsigned char, 32> kUpdatePublicKey = {${bytes}};
}
")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")

# The Ed25519 public keys that every downloaded launcher and configuration must be signed for.
#
# A publisher passes VANTEL_UPDATE_PUBLIC_KEY: a file with the key as 64 hex digits, or a list
# of such files (while rotating keys, the old and the new one). Without
# it, the build makes a demo key pair in the build folder with vantel-sign; the private half
# never leaves the build folder and is never committed.
set(VANTEL_DEMO_KEY_DIR "${CMAKE_BINARY_DIR}/update-key")
if(VANTEL_UPDATE_PUBLIC_KEY)
    set(VANTEL_PUBLIC_KEY_FILE "${VANTEL_UPDATE_PUBLIC_KEY}")
    set(VANTEL_PUBLIC_KEY_MADE_HERE OFF)
else()
    set(VANTEL_PUBLIC_KEY_FILE "${VANTEL_DEMO_KEY_DIR}/update.pub")
    set(VANTEL_PUBLIC_KEY_MADE_HERE ON)
endif()
set(VANTEL_PUBLIC_KEY_SOURCE "${CMAKE_BINARY_DIR}/generated/UpdatePublicKey.cpp")

if(VANTEL_PUBLIC_KEY_MADE_HERE)
    # The tool is needed first, but a rebuilt tool makes no new pair: the target in the command
    # orders the build without making the pair depend on the tool's file.
    add_custom_command(OUTPUT "${VANTEL_PUBLIC_KEY_FILE}" "${VANTEL_DEMO_KEY_DIR}/update.key"
        COMMAND "${CMAKE_COMMAND}" "-DSIGN=$<TARGET_FILE:vantel-sign>" "-DDIR=${VANTEL_DEMO_KEY_DIR}"
                -P "${PROJECT_SOURCE_DIR}/cmake/MakeDemoKey.cmake"
        DEPENDS "${PROJECT_SOURCE_DIR}/cmake/MakeDemoKey.cmake"
        COMMENT "Making the demo update key pair in ${VANTEL_DEMO_KEY_DIR}"
        VERBATIM)
endif()
string(REPLACE ";" "|" VANTEL_PUBLIC_KEY_FILES "${VANTEL_PUBLIC_KEY_FILE}")
add_custom_command(OUTPUT "${VANTEL_PUBLIC_KEY_SOURCE}"
    COMMAND "${CMAKE_COMMAND}" "-DKEY_FILES=${VANTEL_PUBLIC_KEY_FILES}" "-DOUT=${VANTEL_PUBLIC_KEY_SOURCE}"
            -P "${PROJECT_SOURCE_DIR}/cmake/WritePublicKeySource.cmake"
    DEPENDS "${VANTEL_PUBLIC_KEY_FILE}" "${PROJECT_SOURCE_DIR}/cmake/WritePublicKeySource.cmake"
    COMMENT "Embedding the update public keys"
    VERBATIM)

# Makes the demo update key pair once, in DIR, with the vantel-sign at SIGN. The pair outlives
# every rebuild of the tool (the builds are signed with it and trust it), so a complete pair is
# left alone; with one file of it missing, vantel-sign keygen refuses and names the other.
if(EXISTS "${DIR}/update.key" AND EXISTS "${DIR}/update.pub")
    return()
endif()
execute_process(COMMAND "${SIGN}" keygen "${DIR}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cannot make the demo update key pair in ${DIR}; remove the folder to "
                        "make a new one (every build signed with the old pair must be rebuilt)")
endif()

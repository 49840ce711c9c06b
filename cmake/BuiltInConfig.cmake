# The built-in configuration document, generated from res/config/vantel_cfg.xml.in with the
# hosts and the version of the build, and embedded as the resource :/SWF/184.
#
# vantel_builtin_config(<target> <version> [<FlashHide>]) makes an object library <target> that
# carries one such document; the launcher links the one with VANTEL_VERSION, tests may link
# others. FlashHide is "0" (no banner) unless given.
function(vantel_builtin_config target version)
    set(VANTEL_VERSION_IN_DOCUMENT "${version}")
    set(VANTEL_FLASH_HIDE_IN_DOCUMENT "0")
    if(ARGC GREATER 2)
        set(VANTEL_FLASH_HIDE_IN_DOCUMENT "${ARGV2}")
    endif()
    set(out_dir "${CMAKE_BINARY_DIR}/generated/${target}")
    configure_file("${PROJECT_SOURCE_DIR}/res/config/vantel_cfg.xml.in" "${out_dir}/vantel_cfg.xml"
        @ONLY NEWLINE_STYLE CRLF)
    add_library(${target} OBJECT)
    set_source_files_properties("${out_dir}/vantel_cfg.xml" PROPERTIES QT_RESOURCE_ALIAS "184")
    qt_add_resources(${target} "${target}_res" PREFIX "/SWF" BASE "${out_dir}"
        FILES "${out_dir}/vantel_cfg.xml")
    target_link_libraries(${target} PRIVATE Qt6::Core)
endfunction()

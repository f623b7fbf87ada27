# The local-socket command codec and client, kept apart from the player's libraries so that the
# process monitor can link them with the foundation and Qt Network alone.
add_library(vistrela_ipc STATIC
    "${CMAKE_CURRENT_SOURCE_DIR}/ipc/JovIpcCommand.h" "${CMAKE_CURRENT_SOURCE_DIR}/ipc/JovIpcCommand.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/ipc/JovIpcClient.h" "${CMAKE_CURRENT_SOURCE_DIR}/ipc/JovIpcClient.cpp")
target_include_directories(vistrela_ipc PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/ipc")
target_link_libraries(vistrela_ipc PUBLIC vistrela_foundation Qt6::Core Qt6::Network)
if(TARGET vistrela_shell)
    target_link_libraries(vistrela_shell PUBLIC vistrela_ipc)
endif()

# Translator and version information: their own target (the process monitor links it too).
add_subdirectory(translator)
if(TARGET vistrela_shell)
    target_link_libraries(vistrela_shell PUBLIC vistrela_translator vistrela_scheduling)
endif()

# The player's Japanese translation also among the resources, as :/translations/Vistrela_ja.qm.
if(TARGET vistrela_shell)
    file(GLOB shell_ts_ja CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/translations/*_ja.ts")
    set(shell_qm_ja "${CMAKE_CURRENT_BINARY_DIR}/qm/Vistrela_ja.qm")
    add_custom_command(OUTPUT "${shell_qm_ja}"
        COMMAND Qt6::lrelease -silent ${shell_ts_ja} -qm "${shell_qm_ja}"
        DEPENDS ${shell_ts_ja}
        COMMENT "Compiling the resource copy of Vistrela_ja.qm")
    qt_add_resources(vistrela_shell "vistrela_shell_translations" PREFIX "/translations"
        BASE "${CMAKE_CURRENT_BINARY_DIR}/qm" FILES "${shell_qm_ja}")
endif()

# The player program, at Vistrela.app/Contents/MacOS/Vistrela in the build tree.
if(TARGET vistrela_shell)
    add_executable(Vistrela "${CMAKE_CURRENT_SOURCE_DIR}/main.cpp")
    target_link_libraries(Vistrela PRIVATE vistrela_shell vistrela_qml Qt6::QuickControls2)
    set_target_properties(Vistrela PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${VISTRELA_BIN_DIR}")
endif()

# The licence notices of the About page, at Vistrela.app/Contents/Resources/LICENSE.
file(GLOB shell_licenses CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/licenses/*")
foreach(notice IN LISTS shell_licenses)
    get_filename_component(notice_name "${notice}" NAME)
    configure_file("${notice}" "${VISTRELA_RESOURCES_DIR}/LICENSE/${notice_name}" COPYONLY)
endforeach()

# Opens the real process monitor from a controller. openProcMon() looks for Sentrel.app in the
# program's own folder: the test has a folder of its own with a link to the build's Sentrel.app, so
# that nothing but the programs lies in the player's bundle. Needs a real display to see the
# monitor window.
vistrela_add_test(tst_jovmanager_procmon SOURCES ${source} LIBS vistrela_shell Qt6::Widgets XVFB TIMEOUT 60)
set(procmon_test_bin "${CMAKE_CURRENT_BINARY_DIR}/procmon")
set_target_properties(tst_jovmanager_procmon PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${procmon_test_bin}")
add_custom_command(TARGET tst_jovmanager_procmon POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -E create_symlink "${VISTRELA_BIN_DIR}/Sentrel.app" "${procmon_test_bin}/Sentrel.app")
target_compile_definitions(tst_jovmanager_procmon PRIVATE SENTREL_PROGRAM="$<TARGET_FILE:Sentrel>")
add_dependencies(tst_jovmanager_procmon Sentrel)
vistrela_runs_monitor(tst_jovmanager_procmon)

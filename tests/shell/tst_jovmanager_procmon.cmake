# Opens the real process monitor from a controller; placed in the bundle's program folder, where
# openProcMon() looks for Sentrel.app. Needs a real display to see the monitor window.
vistrela_add_test(tst_jovmanager_procmon SOURCES ${source} LIBS vistrela_shell Qt6::Widgets XVFB TIMEOUT 60)
set_target_properties(tst_jovmanager_procmon PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${VISTRELA_BIN_DIR}")
target_compile_definitions(tst_jovmanager_procmon PRIVATE SENTREL_PROGRAM="$<TARGET_FILE:Sentrel>")
add_dependencies(tst_jovmanager_procmon Sentrel)

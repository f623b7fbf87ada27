# The real player in a real window (its geometry read with xwininfo) and its settings row, with the
# foundation tests' writer program holding the settings database locked.
vistrela_add_test(tst_player_settings SOURCES ${source} PlayerProcess.h PlayerProcess.cpp
    LIBS vistrela_foundation vistrela_ipc Qt6::Gui XVFB TIMEOUT 420)
target_compile_definitions(tst_player_settings PRIVATE VISTRELA_PROGRAM="$<TARGET_FILE:Vistrela>"
    JOVDATABASE_WRITER="$<TARGET_FILE:jovdatabase_writer>")
add_dependencies(tst_player_settings Vistrela jovdatabase_writer)

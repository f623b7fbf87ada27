# The real player in a real window (its geometry read with xwininfo) and its settings row, with the
# foundation tests' writer program holding the settings database locked.
vistrela_add_player_test(tst_player_settings SOURCES ${source}
    LIBS Qt6::Gui XVFB TIMEOUT 420)
target_compile_definitions(tst_player_settings PRIVATE JOVDATABASE_WRITER="$<TARGET_FILE:jovdatabase_writer>")
add_dependencies(tst_player_settings jovdatabase_writer)

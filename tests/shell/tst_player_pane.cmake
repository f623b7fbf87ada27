# The real player's settings pane, worked with xdotool in a real window, while another process writes
# the settings row or holds the database locked (the foundation tests' writer program).
vistrela_add_player_test(tst_player_pane SOURCES ${source}
    LIBS Qt6::Gui XVFB TIMEOUT 300
    FUNCTIONS editOutlivesAnOutsideChangeOfAnotherGroup editAndMoveDuringALockAreStoredOnce
        valuesNobodyTouchedSurviveQuit smallWindowPageTakesTopAndHeight)
target_compile_definitions(tst_player_pane PRIVATE JOVDATABASE_WRITER="$<TARGET_FILE:jovdatabase_writer>")
add_dependencies(tst_player_pane jovdatabase_writer)

# The real player's and monitor's first start: a content folder that cannot be walked, the libraries'
# lines on the error output, no display.
vistrela_add_player_test(tst_player_firststart SOURCES ${source} TIMEOUT 240
    FUNCTIONS nothingToPlaySaysWhy libraryLinesFollowNoSilent noDisplayOneLine)
target_compile_definitions(tst_player_firststart PRIVATE SENTREL_PROGRAM="$<TARGET_FILE:Sentrel>")
add_dependencies(tst_player_firststart Sentrel)
# the monitor that meets a display not there has taken its one-instance block by then
vistrela_runs_monitor(tst_player_firststart:noDisplayOneLine)

# The real player in a real window on a wall clock that the test moves (libfaketime), one test per
# case so that they run side by side.
vistrela_add_player_test(tst_player_clock SOURCES ${source} PlayerWalk.h PlayerWalk.cpp
    LIBS Qt6::Gui XVFB TIMEOUT 240
    FUNCTIONS displayTimeOverAStepBack displayTimeOverADayAhead dayLogsOutliveAYearAhead
        windowMoveStoredOverAStepBack)

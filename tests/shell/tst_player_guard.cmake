# The real player in a real window, attacked through its socket and its command line.
vistrela_add_player_test(tst_player_guard SOURCES ${source}
    LIBS Qt6::Gui XVFB TIMEOUT 300)

# The real player in real windows showing pages of a local web site.
vistrela_add_player_test(tst_player_web SOURCES ${source}
    LIBS Qt6::Gui Qt6::Network XVFB TIMEOUT 600)

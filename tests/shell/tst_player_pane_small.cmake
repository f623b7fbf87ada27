# The real player's settings pane at the first start's 640x480, worked with xdotool in a real window.
vistrela_add_player_test(tst_player_pane_small SOURCES ${source} LIBS Qt6::Gui XVFB TIMEOUT 180)

# The real player's settings pane, worked with xdotool in a real window, while another process writes
# the settings row.
vistrela_add_player_test(tst_player_pane SOURCES ${source}
    LIBS Qt6::Gui XVFB TIMEOUT 240)

# The real player's settings pane, worked with xdotool in a real window, while another process writes
# the settings row.
vistrela_add_test(tst_player_pane SOURCES ${source} PlayerProcess.h PlayerProcess.cpp
    LIBS vistrela_foundation vistrela_ipc Qt6::Gui XVFB TIMEOUT 240)
target_compile_definitions(tst_player_pane PRIVATE VISTRELA_PROGRAM="$<TARGET_FILE:Vistrela>")
add_dependencies(tst_player_pane Vistrela)

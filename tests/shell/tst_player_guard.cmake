# The real player in a real window, attacked through its socket and its command line.
vistrela_add_test(tst_player_guard SOURCES ${source} PlayerProcess.h PlayerProcess.cpp
    LIBS vistrela_foundation vistrela_ipc Qt6::Gui XVFB TIMEOUT 300)
target_compile_definitions(tst_player_guard PRIVATE VISTRELA_PROGRAM="$<TARGET_FILE:Vistrela>")
add_dependencies(tst_player_guard Vistrela)

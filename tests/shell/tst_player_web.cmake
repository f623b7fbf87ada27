# The real player in real windows showing pages of a local web site.
vistrela_add_test(tst_player_web SOURCES ${source} PlayerProcess.h PlayerProcess.cpp
    LIBS vistrela_foundation vistrela_ipc Qt6::Gui Qt6::Network XVFB TIMEOUT 600)
target_compile_definitions(tst_player_web PRIVATE VISTRELA_PROGRAM="$<TARGET_FILE:Vistrela>")
add_dependencies(tst_player_web Vistrela)

# The real player under Xvfb playing a clip with a sound track on each media back end.
vistrela_add_test(tst_player_sound SOURCES ${source} PlayerProcess.h PlayerProcess.cpp
    "${PROJECT_SOURCE_DIR}/tests/playback/VideoFixtures.cpp"
    LIBS vistrela_foundation vistrela_ipc Qt6::Gui Qt6::Multimedia XVFB TIMEOUT 240)
target_include_directories(tst_player_sound PRIVATE "${PROJECT_SOURCE_DIR}/tests/playback")
target_compile_definitions(tst_player_sound PRIVATE VISTRELA_PROGRAM="$<TARGET_FILE:Vistrela>")
add_dependencies(tst_player_sound Vistrela)

# The real player under Xvfb playing clips: the run-to-end rule switched from outside, turned clips.
vistrela_add_test(tst_player_video SOURCES ${source} PlayerProcess.h PlayerProcess.cpp PlayerWalk.h PlayerWalk.cpp
    "${PROJECT_SOURCE_DIR}/tests/playback/VideoFixtures.cpp"
    LIBS vistrela_foundation vistrela_ipc Qt6::Gui XVFB TIMEOUT 600)
target_include_directories(tst_player_video PRIVATE "${PROJECT_SOURCE_DIR}/tests/playback")
target_compile_definitions(tst_player_video PRIVATE VISTRELA_PROGRAM="$<TARGET_FILE:Vistrela>")
add_dependencies(tst_player_video Vistrela)

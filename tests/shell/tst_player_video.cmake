# The real player under Xvfb playing clips: the run-to-end rule switched from outside, turned clips.
vistrela_add_player_test(tst_player_video SOURCES ${source} PlayerWalk.h PlayerWalk.cpp
    "${PROJECT_SOURCE_DIR}/tests/playback/VideoFixtures.cpp"
    LIBS Qt6::Gui XVFB TIMEOUT 600)
target_include_directories(tst_player_video PRIVATE "${PROJECT_SOURCE_DIR}/tests/playback")

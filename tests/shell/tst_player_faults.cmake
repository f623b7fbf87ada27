# The real player under Xvfb, run as an ordinary user, meeting faults of its content folder that pass.
vistrela_add_player_test(tst_player_faults SOURCES ${source} PlayerWalk.h PlayerWalk.cpp
    "${PROJECT_SOURCE_DIR}/tests/playback/VideoFixtures.cpp"
    LIBS Qt6::Gui XVFB TIMEOUT 600)
target_include_directories(tst_player_faults PRIVATE "${PROJECT_SOURCE_DIR}/tests/playback")

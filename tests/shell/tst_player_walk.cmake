# The real player in a real window, watched through grabs of the Xvfb screen and its day log.
vistrela_add_player_test(tst_player_walk SOURCES ${source} PlayerWalk.h PlayerWalk.cpp
    "${PROJECT_SOURCE_DIR}/tests/playback/VideoFixtures.cpp"
    LIBS Qt6::Gui XVFB TIMEOUT 720)
target_include_directories(tst_player_walk PRIVATE "${PROJECT_SOURCE_DIR}/tests/playback")
target_compile_definitions(tst_player_walk PRIVATE VISTRELA_SAMPLES_DIR="${PROJECT_SOURCE_DIR}/samples")

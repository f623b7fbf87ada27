# The real player under Xvfb playing a clip with a sound track on each media back end.
vistrela_add_player_test(tst_player_sound SOURCES ${source}
    "${PROJECT_SOURCE_DIR}/tests/playback/VideoFixtures.cpp"
    LIBS Qt6::Gui Qt6::Multimedia XVFB TIMEOUT 240)
target_include_directories(tst_player_sound PRIVATE "${PROJECT_SOURCE_DIR}/tests/playback")

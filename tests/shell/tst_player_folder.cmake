# The real player under Xvfb with folders as real signs have them; each case runs as a test of its own.
vistrela_add_player_test(tst_player_folder SOURCES ${source} PlayerWalk.h PlayerWalk.cpp
    "${PROJECT_SOURCE_DIR}/tests/playback/VideoFixtures.cpp"
    LIBS Qt6::Gui XVFB TIMEOUT 600
    FUNCTIONS pictureRewrittenInPlaceStaysInTheRotation damagedPdfsCostNoMemory damagedPicturesNeverTakeTheScreen
        truncatedClipsDoNotStarveThePicture "exactFeedStartsInEvery15s:1.0s" "exactFeedStartsInEvery15s:1.5s"
        "exactFeedStartsInEvery15s:2.0s" "exactFeedStartsInEvery15s:3.0s" pdfPageComesWithoutBlackOnABusyCore)
target_include_directories(tst_player_folder PRIVATE "${PROJECT_SOURCE_DIR}/tests/playback")

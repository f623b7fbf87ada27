# A real window under Xvfb: shader transitions draw only there.
vistrela_add_test(tst_jovscreenmanager_frames SOURCES ${source} "${CMAKE_CURRENT_SOURCE_DIR}/ScreenFixture.h"
    "${CMAKE_CURRENT_SOURCE_DIR}/VideoFixtures.h" "${CMAKE_CURRENT_SOURCE_DIR}/VideoFixtures.cpp"
    LIBS vistrela_playback vistrela_qml Qt6::Multimedia XVFB TIMEOUT 400)
# It judges what a viewer sees frame by frame: run it alone, not beside other tests' load.
set_tests_properties(tst_jovscreenmanager_frames PROPERTIES RUN_SERIAL TRUE)

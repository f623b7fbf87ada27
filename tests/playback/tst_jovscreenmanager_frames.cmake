# A real window under Xvfb: shader transitions draw only there.
vistrela_add_test(tst_jovscreenmanager_frames SOURCES ${source} "${CMAKE_CURRENT_SOURCE_DIR}/ScreenFixture.h"
    LIBS vistrela_playback vistrela_qml XVFB TIMEOUT 120)

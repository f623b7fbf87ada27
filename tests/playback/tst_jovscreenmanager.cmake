# Plays pictures in the real main document.
vistrela_add_test(tst_jovscreenmanager SOURCES ${source} "${CMAKE_CURRENT_SOURCE_DIR}/ScreenFixture.h"
    LIBS vistrela_playback vistrela_qml TIMEOUT 120)

# Plays pictures in the real main document.
vistrela_add_test(tst_jovscreenmanager SOURCES ${source} "${CMAKE_CURRENT_SOURCE_DIR}/ScreenFixture.h"
    LIBS vistrela_playback vistrela_qml content_fixtures TIMEOUT 120)

# Plays a folder in the main document by hand, before the player program exists.
add_executable(screenharness "${CMAKE_CURRENT_SOURCE_DIR}/screenharness.cpp")
target_link_libraries(screenharness PRIVATE vistrela_playback vistrela_qml Qt6::Widgets Qt6::WebEngineQuick)

# Talks to a fake screen side kept in a shared header.
vistrela_add_test(tst_jovcontentmanager_location SOURCES ${source} "${CMAKE_CURRENT_SOURCE_DIR}/FakeScreenSide.h"
    "${CMAKE_CURRENT_SOURCE_DIR}/VideoFixtures.cpp" LIBS vistrela_playback)

# Talks to a fake screen side kept in a shared header. Its walks run in real time: about two
# minutes on an idle machine, so a loaded one gets a longer bound.
vistrela_add_test(tst_jovcontentmanager SOURCES ${source} "${CMAKE_CURRENT_SOURCE_DIR}/FakeScreenSide.h"
    "${CMAKE_CURRENT_SOURCE_DIR}/VideoFixtures.cpp" LIBS vistrela_playback LABELS slow TIMEOUT 420)

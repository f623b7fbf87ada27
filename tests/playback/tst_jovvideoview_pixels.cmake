# The contrast and gamma shader draws only in a real window.
vistrela_add_test(tst_jovvideoview_pixels SOURCES tst_jovvideoview_pixels.cpp VideoFixtures.h VideoFixtures.cpp
    LIBS vistrela_playback Qt6::Quick Qt6::Multimedia XVFB TIMEOUT 120)

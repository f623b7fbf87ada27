vistrela_add_test(tst_cmediaplayer SOURCES tst_cmediaplayer.cpp VideoFixtures.h VideoFixtures.cpp
    LIBS vistrela_playback Qt6::Quick)

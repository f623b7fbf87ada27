vistrela_add_test(tst_jovvideoitem SOURCES tst_jovvideoitem.cpp VideoFixtures.h VideoFixtures.cpp
    LIBS vistrela_playback content_fixtures Qt6::Quick Qt6::Multimedia TIMEOUT 180)

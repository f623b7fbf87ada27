vistrela_add_test(tst_jovmediatagfilter SOURCES tst_jovmediatagfilter.cpp VideoFixtures.h VideoFixtures.cpp
    LIBS vistrela_playback PkgConfig::GSTREAMER)

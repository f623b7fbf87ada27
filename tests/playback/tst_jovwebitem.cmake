vistrela_add_test(tst_jovwebitem SOURCES ${source} LIBS vistrela_playback Qt6::WebEngineQuick Qt6::Network TIMEOUT 180)

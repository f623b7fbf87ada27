vistrela_add_test(tst_jovabstractmediaitem SOURCES ${source} LIBS vistrela_playback Qt6::Concurrent)

vistrela_add_test(tst_jovimageitem SOURCES ${source} LIBS vistrela_playback Qt6::Pdf Qt6::Quick)

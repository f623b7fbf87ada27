vistrela_add_test(tst_jovvideoitem_memory SOURCES tst_jovvideoitem_memory.cpp VideoFixtures.h VideoFixtures.cpp
    LIBS vistrela_playback Qt6::Quick Qt6::Multimedia XVFB LABELS slow TIMEOUT 600)

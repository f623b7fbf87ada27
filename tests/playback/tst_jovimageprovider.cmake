vistrela_add_test(tst_jovimageprovider SOURCES ${source} LIBS vistrela_playback)
qt_add_resources(tst_jovimageprovider "tst_jovimageprovider_res" PREFIX "/" BASE "${CMAKE_CURRENT_SOURCE_DIR}"
    FILES "${CMAKE_CURRENT_SOURCE_DIR}/testimages/logo.svg")

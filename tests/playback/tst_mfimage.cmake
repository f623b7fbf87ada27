vistrela_add_test(tst_mfimage SOURCES ${source} LIBS vistrela_playback Qt6::QuickTest)
target_compile_definitions(tst_mfimage PRIVATE QUICK_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/mfimage")

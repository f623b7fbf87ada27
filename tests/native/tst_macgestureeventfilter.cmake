vistrela_add_test(tst_macgestureeventfilter SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/tst_macgestureeventfilter.cpp"
    LIBS vistrela_native)

vistrela_add_test(tst_jovconfigmanager SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/tst_jovconfigmanager.cpp"
    LIBS vistrela_shell Qt6::Widgets Qt6::Quick)
target_include_directories(tst_jovconfigmanager PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/../scheduling")

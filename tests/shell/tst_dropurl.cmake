vistrela_add_test(tst_dropurl SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/tst_dropurl.cpp"
    LIBS vistrela_shell vistrela_qml Qt6::Quick Qt6::QuickControls2)

# The preview creates its view through the main window document's content host.
vistrela_add_test(tst_jovconfigmanager_preview
    SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/tst_jovconfigmanager_preview.cpp"
    LIBS vistrela_shell vistrela_qml Qt6::QuickControls2)

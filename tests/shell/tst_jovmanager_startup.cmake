# The start-up order of playback and the settings pane, with the real main document.
vistrela_add_test(tst_jovmanager_startup SOURCES ${source}
    LIBS vistrela_shell vistrela_qml vistrela_playback vistrela_foundation Qt6::QuickControls2 Qt6::Widgets
    TIMEOUT 90)

# Needs the main window document (QML module) and a real window: shaders draw nothing offscreen.
vistrela_add_test(tst_jovfragshadertransition SOURCES tst_jovfragshadertransition.cpp
    LIBS vistrela_playback vistrela_qml Qt6::QuickControls2 XVFB TIMEOUT 60)

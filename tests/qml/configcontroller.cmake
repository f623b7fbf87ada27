# The settings pane driven by the program's application controller (C++ test on the host window).
vistrela_add_test(tst_configcontroller SOURCES tst_configcontroller.cpp
    LIBS vistrela_qml vistrela_shell vistrela_foundation vistrela_playback Qt6::QuickControls2)
target_compile_definitions(tst_configcontroller PRIVATE QUICK_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")

# The window-management screens' set-up: the program's controller and window manager on the
# published settings record, sub-window rows and fake sub-window servers ("windowSetup").
foreach(target tst_qml tst_qml_xvfb)
    target_sources(${target} PRIVATE WindowTestObjects.h WindowTestObjects.cpp)
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests/shell")
endforeach()

# The same runner on two offscreen screens side by side, for the files under windows/
# (tst_qml skips them): Left 1920 x 1080 at (0, 0), Right 1440 x 900 at (1920, 0).
vistrela_add_test(tst_qml_windows SOURCES tst_qml_windows.cpp QmlTestSetup.h QmlTestSetup.cpp
    SettingsTestObjects.h SettingsTestObjects.cpp WindowTestObjects.h WindowTestObjects.cpp
    LIBS vistrela_qml vistrela_shell vistrela_playback Qt6::QuickTest Qt6::QuickControls2)
target_include_directories(tst_qml_windows PRIVATE "${PROJECT_SOURCE_DIR}/tests/shell")
target_compile_definitions(tst_qml_windows PRIVATE QUICK_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/windows"
    VISTRELA_TEST_ARTEFACT_DIR="${vistrela_qml_artefacts}")
# The same runner on one screen of 1440 x 900 at (0, 0).
add_test(NAME tst_qml_windows_1440 COMMAND "${VISTRELA_TEST_WRAPPER}" $<TARGET_FILE:tst_qml_windows> --screen-1440)
set_tests_properties(tst_qml_windows_1440 PROPERTIES TIMEOUT 120)

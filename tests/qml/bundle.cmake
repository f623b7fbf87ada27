# The runner of the Quick tests under bundle/ (tst_qml skips them), started from a link inside a
# bundle-shaped temp folder so that the controller finds that bundle's Contents/Resources.
add_executable(tst_qml_bundle tst_qml_bundle.cpp BundleTestSetup.h BundleTestSetup.cpp
    QmlTestSetup.h QmlTestSetup.cpp SettingsTestObjects.h SettingsTestObjects.cpp
    WindowTestObjects.h WindowTestObjects.cpp)
target_link_libraries(tst_qml_bundle PRIVATE vistrela_testsupport Qt6::Test vistrela_qml vistrela_shell
    vistrela_playback Qt6::QuickTest Qt6::QuickControls2)
target_include_directories(tst_qml_bundle PRIVATE "${PROJECT_SOURCE_DIR}/tests/shell")
target_compile_definitions(tst_qml_bundle PRIVATE QUICK_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/bundle"
    VISTRELA_TEST_ARTEFACT_DIR="${vistrela_qml_artefacts}")
add_test(NAME tst_qml_bundle COMMAND "${VISTRELA_TEST_WRAPPER}" bash "${CMAKE_CURRENT_SOURCE_DIR}/in_bundle.sh"
    $<TARGET_FILE:tst_qml_bundle>)
set_tests_properties(tst_qml_bundle PROPERTIES TIMEOUT 120)

# The settings screens' set-up: the program's real settings record, settings back end and models
# ("settingsSetup" in the QML tests) and the host document SettingsHost.qml; screenshots of the
# screens go to the artefact folder of the build.
set(vistrela_qml_artefacts "${CMAKE_CURRENT_BINARY_DIR}/artefacts")
target_sources(tst_qml PRIVATE SettingsTestObjects.h SettingsTestObjects.cpp)
target_link_libraries(tst_qml PRIVATE vistrela_shell)
target_compile_definitions(tst_qml PRIVATE VISTRELA_TEST_ARTEFACT_DIR="${vistrela_qml_artefacts}")

# The same runner on a real X server for the screenshots under xvfb/ (skipped by tst_qml), each file
# a CTest entry of its own (tst_qml_xvfb_<name>) with its own X server and time-out.
vistrela_add_test(tst_qml_xvfb NO_TEST SOURCES tst_qml.cpp QmlTestSetup.h QmlTestSetup.cpp
    SettingsTestObjects.h SettingsTestObjects.cpp
    LIBS vistrela_qml vistrela_shell Qt6::QuickTest Qt6::QuickControls2)
target_compile_definitions(tst_qml_xvfb PRIVATE QUICK_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/xvfb"
    VISTRELA_TEST_ARTEFACT_DIR="${vistrela_qml_artefacts}")
file(GLOB vistrela_qml_xvfb_files CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/xvfb/tst_*.qml")
foreach(file IN LISTS vistrela_qml_xvfb_files)
    get_filename_component(base "${file}" NAME_WE)
    string(REGEX REPLACE "^tst_" "tst_qml_xvfb_" name "${base}")
    add_test(NAME ${name} COMMAND "${VISTRELA_TEST_WRAPPER}" --xvfb $<TARGET_FILE:tst_qml_xvfb> -input "${file}")
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endforeach()

# The Behavior page's preview in the program's window: a real window, since shaders draw nothing
# offscreen. The mid-way frames go to the artefact folder of the build.
set(behaviorpreview_artefacts "${CMAKE_CURRENT_BINARY_DIR}/artefacts")
file(MAKE_DIRECTORY "${behaviorpreview_artefacts}")
vistrela_add_test(tst_behaviorpreview SOURCES ${source}
    LIBS vistrela_shell vistrela_qml vistrela_playback vistrela_foundation Qt6::QuickControls2 Qt6::Widgets
    XVFB TIMEOUT 90)
target_compile_definitions(tst_behaviorpreview PRIVATE VISTRELA_TEST_ARTEFACT_DIR="${behaviorpreview_artefacts}")

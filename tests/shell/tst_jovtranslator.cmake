# The test program sits in a bundle-shaped folder of its own, so that it can make the program's
# translation folders without touching other tests.
set(translator_fixture_qm "${CMAKE_CURRENT_BINARY_DIR}/translator_fixture/Fixture_ja.qm")
add_custom_command(OUTPUT "${translator_fixture_qm}"
    COMMAND Qt6::lrelease -silent "${CMAKE_CURRENT_SOURCE_DIR}/translator_fixture_ja.ts" -qm "${translator_fixture_qm}"
    DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/translator_fixture_ja.ts")
vistrela_add_test(tst_jovtranslator
    SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/tst_jovtranslator.cpp" "${translator_fixture_qm}"
    LIBS vistrela_shell)
set_target_properties(tst_jovtranslator PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/tst_jovtranslator.app/Contents/MacOS")
target_compile_definitions(tst_jovtranslator PRIVATE FIXTURE_QM="${translator_fixture_qm}")

# Runs from bin/, beside a link to the bundle's Plugins folder, so that PDF pages are counted by the
# engine found from the application folder.
file(CREATE_LINK "${VISTRELA_PLUGINS_DIR}" "${CMAKE_CURRENT_BINARY_DIR}/Plugins" SYMBOLIC)
vistrela_add_test(tst_jovmediainfo SOURCES ${source} LIBS vistrela_playback)
set_target_properties(tst_jovmediainfo PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/bin")

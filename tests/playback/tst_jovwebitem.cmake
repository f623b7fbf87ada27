# Runs from bin/, beside a link to the bundle's Plugins folder, so that the web guard is found from
# the application folder as the player finds it.
file(CREATE_LINK "${VISTRELA_PLUGINS_DIR}" "${CMAKE_CURRENT_BINARY_DIR}/Plugins" SYMBOLIC)
vistrela_add_test(tst_jovwebitem SOURCES ${source} LIBS vistrela_playback Qt6::WebEngineQuick Qt6::Network TIMEOUT 240)
set_target_properties(tst_jovwebitem PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/bin")

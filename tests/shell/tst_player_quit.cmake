# The real player's save at quit, with the foundation tests' writer program holding the settings
# database locked.
vistrela_add_player_test(tst_player_quit SOURCES ${source}
    LIBS vistrela_shell XVFB TIMEOUT 240 FUNCTIONS deletedSubRowStaysDeleted heldDatabaseQuitEndsInTime)
target_compile_definitions(tst_player_quit PRIVATE JOVDATABASE_WRITER="$<TARGET_FILE:jovdatabase_writer>")
add_dependencies(tst_player_quit jovdatabase_writer)

# Starts the real player program as child processes; the scheduling tests' schedule files.
vistrela_add_player_test(tst_player SOURCES ${source} LIBS vistrela_scheduling TIMEOUT 180)
target_include_directories(tst_player PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/../scheduling")

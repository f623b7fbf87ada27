# Twenty real players at once, each with a temp folder of its own.
vistrela_add_player_test(tst_player_tempfolders SOURCES ${source} LIBS vistrela_shell TIMEOUT 300 LABELS slow)

# Starts the real player program as child processes.
vistrela_add_test(tst_player SOURCES ${source} PlayerProcess.h PlayerProcess.cpp LIBS vistrela_foundation vistrela_ipc TIMEOUT 180)
target_compile_definitions(tst_player PRIVATE VISTRELA_PROGRAM="$<TARGET_FILE:Vistrela>")
add_dependencies(tst_player Vistrela)

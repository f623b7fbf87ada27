# Starts the real player program as child processes; the scheduling tests' schedule files.
vistrela_add_test(tst_player SOURCES ${source} PlayerProcess.h PlayerProcess.cpp LIBS vistrela_foundation vistrela_scheduling vistrela_ipc TIMEOUT 180)
target_compile_definitions(tst_player PRIVATE VISTRELA_PROGRAM="$<TARGET_FILE:Vistrela>")
add_dependencies(tst_player Vistrela)
target_include_directories(tst_player PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/../scheduling")

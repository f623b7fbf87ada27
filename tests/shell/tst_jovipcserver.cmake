add_executable(ipc_rawclient ipc_rawclient.cpp)
vistrela_add_test(tst_jovipcserver SOURCES tst_jovipcserver.cpp LIBS vistrela_shell SANITIZE)
target_compile_definitions(tst_jovipcserver PRIVATE IPC_RAWCLIENT="$<TARGET_FILE:ipc_rawclient>")
add_dependencies(tst_jovipcserver ipc_rawclient)

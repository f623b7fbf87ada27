# The controller with a real window and its local-socket server.
vistrela_add_test(tst_jovmanager SOURCES ${source} LIBS vistrela_shell vistrela_ipc Qt6::Widgets TIMEOUT 120)

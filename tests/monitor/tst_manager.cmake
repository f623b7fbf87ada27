vistrela_add_test(tst_manager SOURCES tst_manager.cpp FakePlayers.h FakePlayers.cpp LIBS sentrel_monitor)
set_target_properties(tst_manager PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${monitor_test_bin}")
add_dependencies(tst_manager monitor_fake_player)

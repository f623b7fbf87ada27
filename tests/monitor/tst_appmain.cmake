vistrela_add_test(tst_appmain SOURCES tst_appmain.cpp FakePlayers.h FakePlayers.cpp LIBS sentrel_monitor XVFB)
set_target_properties(tst_appmain PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${monitor_test_bin}")
add_dependencies(tst_appmain monitor_fake_player)

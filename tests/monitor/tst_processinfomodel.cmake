vistrela_add_test(tst_processinfomodel SOURCES tst_processinfomodel.cpp FakePlayers.h FakePlayers.cpp
    LIBS sentrel_monitor Qt6::Concurrent)
set_target_properties(tst_processinfomodel PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${monitor_test_bin}")
add_dependencies(tst_processinfomodel monitor_fake_player)

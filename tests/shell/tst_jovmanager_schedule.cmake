# The controller with its real scheduler on real schedule and holiday files; the scheduling tests'
# fixtures and scripted clock.
vistrela_add_test(tst_jovmanager_schedule SOURCES ${source} LIBS vistrela_shell Qt6::Widgets TIMEOUT 120)
target_include_directories(tst_jovmanager_schedule PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/../scheduling")

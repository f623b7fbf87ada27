# Helpers of the schedule viewer's and date and time pickers' tests (singleton TestTools of
# "VistrelaTest" 1.0): schedule files written with SQL, the default locale, name-object lifetimes.
target_sources(tst_qml PRIVATE ScheduleTestTools.h ScheduleTestTools.cpp)
target_include_directories(tst_qml PRIVATE "${PROJECT_SOURCE_DIR}/tests/scheduling")
target_link_libraries(tst_qml PRIVATE Qt6::Sql)

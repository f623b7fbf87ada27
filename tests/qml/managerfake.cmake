# The fake controller of the Quick tests held against the real application controller.
vistrela_add_test(tst_managerfake SOURCES tst_managerfake.cpp FakeCheck.h FakeCheck.cpp LIBS vistrela_shell Qt6::Qml)
target_compile_definitions(tst_managerfake PRIVATE QUICK_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")

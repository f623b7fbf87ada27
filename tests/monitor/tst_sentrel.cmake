# Runs the real Sentrel program under Xvfb, where its window can be seen with xwininfo.
vistrela_add_test(tst_sentrel SOURCES tst_sentrel.cpp SentrelTestSupport.h SentrelTestSupport.cpp
    LIBS sentrel_monitor XVFB)
target_compile_definitions(tst_sentrel PRIVATE SENTREL_PROGRAM="$<TARGET_FILE:Sentrel>"
    VISTRELA_PROGRAM="$<TARGET_FILE:Vistrela>")
add_dependencies(tst_sentrel Sentrel Vistrela)
# The monitor's one-instance block is a System V block keyed by ftok on a file of the test's TMPDIR,
# which keeps only 16 bits of the file's inode: two monitors of tests in other folders can meet on
# one key. Tests that run it take turns.
set_tests_properties(tst_sentrel PROPERTIES RESOURCE_LOCK sentrel_blocks)

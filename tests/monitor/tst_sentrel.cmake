# Runs the real Sentrel program under Xvfb, where its window can be seen with xwininfo.
vistrela_add_test(tst_sentrel SOURCES tst_sentrel.cpp SentrelTestSupport.h SentrelTestSupport.cpp
    LIBS sentrel_monitor XVFB)
target_compile_definitions(tst_sentrel PRIVATE SENTREL_PROGRAM="$<TARGET_FILE:Sentrel>"
    VISTRELA_PROGRAM="$<TARGET_FILE:Vistrela>")
add_dependencies(tst_sentrel Sentrel Vistrela)
vistrela_runs_monitor(tst_sentrel)

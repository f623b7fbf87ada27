# Sentrel on a wall clock that the test moves (libfaketime), with the real player of the build tree.
vistrela_add_test(tst_sentrel_clock SOURCES tst_sentrel_clock.cpp SentrelTestSupport.h SentrelTestSupport.cpp
    LIBS sentrel_monitor vistrela_shell LABELS slow TIMEOUT 180)
target_compile_definitions(tst_sentrel_clock PRIVATE SENTREL_PROGRAM="$<TARGET_FILE:Sentrel>"
    VISTRELA_PROGRAM="$<TARGET_FILE:Vistrela>")
add_dependencies(tst_sentrel_clock Sentrel Vistrela)
vistrela_runs_monitor(tst_sentrel_clock)

# Sentrel with the real player of the build tree; slow (player start-ups and the 3 s restart rule).
vistrela_add_test(tst_sentrel_endtoend SOURCES tst_sentrel_endtoend.cpp SentrelTestSupport.h SentrelTestSupport.cpp
    LIBS sentrel_monitor vistrela_shell LABELS slow TIMEOUT 240)
target_compile_definitions(tst_sentrel_endtoend PRIVATE SENTREL_PROGRAM="$<TARGET_FILE:Sentrel>"
    VISTRELA_PROGRAM="$<TARGET_FILE:Vistrela>")
add_dependencies(tst_sentrel_endtoend Sentrel Vistrela)
vistrela_runs_monitor(tst_sentrel_endtoend)

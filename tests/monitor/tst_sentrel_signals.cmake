# Sentrel shown under Xvfb, worked with xdotool, with the real player of the build tree; ended by quit
# signals and started again.
vistrela_add_test(tst_sentrel_signals SOURCES tst_sentrel_signals.cpp SentrelTestSupport.h SentrelTestSupport.cpp
    LIBS sentrel_monitor XVFB LABELS slow TIMEOUT 300)
target_compile_definitions(tst_sentrel_signals PRIVATE SENTREL_PROGRAM="$<TARGET_FILE:Sentrel>"
    VISTRELA_PROGRAM="$<TARGET_FILE:Vistrela>")
add_dependencies(tst_sentrel_signals Sentrel Vistrela)
vistrela_runs_monitor(tst_sentrel_signals)

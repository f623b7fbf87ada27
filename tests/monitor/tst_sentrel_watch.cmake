# Sentrel with the real player of the build tree when the database is away at its start and when the
# watched player stops; slow (player start-ups, a player stopped for over a minute).
vistrela_add_test(tst_sentrel_watch SOURCES tst_sentrel_watch.cpp SentrelTestSupport.h SentrelTestSupport.cpp
    LIBS sentrel_monitor vistrela_shell LABELS slow TIMEOUT 300
    FUNCTIONS listOutlivesADatabaseAwayAtStart stoppedPlayerCostsNothing)
target_compile_definitions(tst_sentrel_watch PRIVATE SENTREL_PROGRAM="$<TARGET_FILE:Sentrel>"
    VISTRELA_PROGRAM="$<TARGET_FILE:Vistrela>")
add_dependencies(tst_sentrel_watch Sentrel Vistrela)
vistrela_runs_monitor(tst_sentrel_watch:listOutlivesADatabaseAwayAtStart)
vistrela_runs_monitor(tst_sentrel_watch:stoppedPlayerCostsNothing)

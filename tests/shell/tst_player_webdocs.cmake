# The real player in a real window showing local documents and pages of a local web site, watched
# from the site, through grabs of the Xvfb screen and in its day log.
vistrela_add_player_test(tst_player_webdocs SOURCES ${source} PlayerWalk.h PlayerWalk.cpp PlayerWebSite.h
    PlayerWebSite.cpp LIBS Qt6::Gui Qt6::Network XVFB TIMEOUT 600
    FUNCTIONS documentReachesNothingElse rootWithoutSandboxSwitch startLineWhenThePageShows renderProcessesKilled
    documentReadsNoSecrets)

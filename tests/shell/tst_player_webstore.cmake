# The real player in a real window keeping the cookies of link files that save them, watched from a
# local web site and in its data folder; a hundred link files rotate twice and once more (about 3
# minutes).
vistrela_add_player_test(tst_player_webstore SOURCES ${source} PlayerWalk.h PlayerWalk.cpp PlayerWebSite.h
    PlayerWebSite.cpp LIBS Qt6::Gui Qt6::Network XVFB LABELS slow TIMEOUT 900)

# The real player in a real window while its data folder is removed, filled up or made read-only
# (the last two mount a small file system and need root, as CI has; skipped otherwise).
vistrela_add_player_test(tst_player_disk SOURCES ${source} PlayerWalk.h PlayerWalk.cpp
    LIBS Qt6::Gui XVFB TIMEOUT 300)

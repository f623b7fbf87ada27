# The real player under Xvfb, run as an ordinary user, meeting faults of its content folder that pass.
vistrela_add_test(tst_player_faults SOURCES ${source} PlayerProcess.h PlayerProcess.cpp PlayerWalk.h PlayerWalk.cpp
    "${PROJECT_SOURCE_DIR}/tests/playback/VideoFixtures.cpp"
    LIBS vistrela_foundation vistrela_ipc Qt6::Gui XVFB TIMEOUT 600)
target_include_directories(tst_player_faults PRIVATE "${PROJECT_SOURCE_DIR}/tests/playback")
target_compile_definitions(tst_player_faults PRIVATE VISTRELA_PROGRAM="$<TARGET_FILE:Vistrela>")
add_dependencies(tst_player_faults Vistrela)

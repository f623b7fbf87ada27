# The real player in a real window on a 1024 x 768 screen, and once more on a 240 x 320 screen for the
# case that needs a screen smaller than the window's smallest size (each case skips the other screen).
vistrela_add_player_test(tst_player_geometry SOURCES ${source}
    LIBS Qt6::Gui XVFB_SCREEN 1024x768 TIMEOUT 180)
add_test(NAME tst_player_geometry_240 COMMAND "${VISTRELA_TEST_WRAPPER}" --xvfb=240x320
    $<TARGET_FILE:tst_player_geometry> screenSmallerThanTheSmallestSize)
set_tests_properties(tst_player_geometry_240 PROPERTIES TIMEOUT 180)

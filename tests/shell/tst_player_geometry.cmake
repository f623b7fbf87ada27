# The real player in a real window on a 1024 x 768 screen, once more on a 240 x 320 screen for the
# case that needs a screen smaller than the window's smallest size, and on a 3840 x 2160 screen that
# the walls case cuts into monitors (each case skips the other screens).
vistrela_add_player_test(tst_player_geometry SOURCES ${source}
    LIBS Qt6::Gui XVFB_SCREEN 1024x768 TIMEOUT 180)
add_test(NAME tst_player_geometry_240 COMMAND "${VISTRELA_TEST_WRAPPER}" --xvfb=240x320
    $<TARGET_FILE:tst_player_geometry> screenSmallerThanTheSmallestSize)
set_tests_properties(tst_player_geometry_240 PROPERTIES TIMEOUT 180)
add_test(NAME tst_player_geometry_walls COMMAND "${VISTRELA_TEST_WRAPPER}" --xvfb=3840x2160 --noreset
    $<TARGET_FILE:tst_player_geometry> wallsOfScreens)
set_tests_properties(tst_player_geometry_walls PROPERTIES TIMEOUT 300)

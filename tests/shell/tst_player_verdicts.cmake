# The real player under Xvfb, run as an ordinary user, with files and folders that change behind
# what it last saw of them; each case runs as a test of its own.
add_library(vistrela_still_folder SHARED StillFolder.c)
target_link_libraries(vistrela_still_folder PRIVATE ${CMAKE_DL_LIBS})
vistrela_add_player_test(tst_player_verdicts SOURCES ${source} PlayerWalk.h PlayerWalk.cpp
    "${PROJECT_SOURCE_DIR}/tests/content/PdfFixtures.cpp"
    LIBS Qt6::Gui XVFB TIMEOUT 300
    FUNCTIONS damagedPdfReplacedByItsLiveUpdate pdfWithBytesBeforeItsHeader pictureBehindALinkWhoseTargetComesLater
        pdfRewrittenInPlaceShowsEveryPage folderWhoseTimesNeverChange largePdfCopiedInHoldsNothing)
target_include_directories(tst_player_verdicts PRIVATE "${PROJECT_SOURCE_DIR}/tests/content")
target_compile_definitions(tst_player_verdicts PRIVATE
    VISTRELA_STILL_FOLDER_LIBRARY="$<TARGET_FILE:vistrela_still_folder>")
add_dependencies(tst_player_verdicts vistrela_still_folder)

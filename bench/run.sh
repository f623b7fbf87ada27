#!/usr/bin/env bash
# Benchmarks of the playing player: builds a release build in build-release, makes its own content,
# runs the real player under Xvfb (800x600) with a fresh HOME and data folder, and prints one JSON
# line per figure and a table. BENCH_ONLY=start,switch,rss,idle,decode,folder,ahead,damaged,pdfmem picks
# figures; the memory figure: BENCH_RSS_SWITCHES the length of its loop (2000 by default; 10000 for the long
# run), BENCH_RSS_KIND its content (mixed by default, or image, video, pdf, web: one kind only;
# BENCH_RSS_WEB_LINKS sets the number of link files of the web loop, 2 by default),
# BENCH_RSS_DISPLAY_MS the display time (100 ms), BENCH_RSS_FADE_MS a fade between items (none) and
# BENCH_RSS_SECONDS the longest time the loop may take (300 s, longer for long loops; the figure
# says how many switches it saw). Its slope is the mean resident memory of the loop's last quarter
# less that of its second quarter, per 100 switches, of the player's own pages (anonymous and
# shared memory; the library pages follow the machine's page cache), with the slope of the whole
# resident memory beside it; the peaks are the highest of each. The folder figure compares the
# CPU of 10 and of 10 000 small pictures at 1 s an item, the ahead figure the 10 000 pictures in a
# folder dated now and dated a day ahead of the clock, the damaged figure two pictures alone and
# beside 1 000 damaged files at 2 s an item (with the time each stays), the pdfmem figure the growth
# of resident memory with 200 damaged PDFs from the first minute to the end (BENCH_PDF_SECONDS, 600).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [ -z "${BENCH_IN_XVFB:-}" ]; then
    export BUILD_DIR=${BUILD_DIR:-$here/../build-release} BUILD_TYPE=Release
    export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-4} BUILD_TARGETS="Vistrela vistrela_translations"
    source "$here/../scripts/setup.sh"
    export BENCH_PLAYER=${BENCH_PLAYER:-$BUILD_DIR/Vistrela.app/Contents/MacOS/Vistrela}
    export BENCH_WORK=${BENCH_WORK:-$BUILD_DIR/bench}
    mkdir -p "$BENCH_WORK"
    # a fresh home for every run; the content is made once and kept
    sandbox=$(mktemp -d)
    trap 'rm -rf "$sandbox"' EXIT
    mkdir -m 700 -p "$sandbox/home" "$sandbox/data" "$sandbox/config" "$sandbox/runtime" "$sandbox/tmp"
    export HOME=$sandbox/home XDG_DATA_HOME=$sandbox/data XDG_CONFIG_HOME=$sandbox/config \
        XDG_RUNTIME_DIR=$sandbox/runtime TMPDIR=$sandbox/tmp
    [ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
    export BENCH_IN_XVFB=1
    # a screen of the window's size, so that a grab of the screen is a grab of the window
    xvfb-run -a -s "-screen 0 800x600x24" bash "$0" "$@"
    exit
fi
exec python3 "$here/bench.py" "$BENCH_PLAYER" "$BENCH_WORK"

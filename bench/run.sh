#!/usr/bin/env bash
# Benchmarks of the playing player: builds a release build in build-release, makes its own content,
# runs the real player under Xvfb (800x600) with a fresh HOME and data folder, and prints one JSON
# line per figure and a table. BENCH_ONLY=start,switch,rss,idle,decode picks figures;
# BENCH_RSS_DISPLAY_MS sets the display time of the 2000-switch loop (100 ms by default) and
# BENCH_RSS_SECONDS the longest time it may take (300 s; the figure says how many switches it saw).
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

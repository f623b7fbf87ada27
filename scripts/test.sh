#!/usr/bin/env bash
# Installs what is missing, builds and runs every test, then runs them again in an address and
# undefined-behaviour sanitizer build (skip it with SANITIZE=0). Exits non-zero on any failure.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
# a core is two CTest slots: two tests that mostly wait share it (tests/CMakeLists.txt)
slots=$((2 * $(nproc)))
(cd "$BUILD_DIR" && ctest --output-on-failure -j "$slots" --timeout 600 "$@")

# The sanitizer pass builds and runs the C++ library tests only (label "sanitize").
if [ "${SANITIZE:-1}" != 0 ]; then
    dir="$BUILD_DIR-asan"
    [ -f "$dir/build.ninja" ] || cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVISTRELA_SANITIZE=ON
    cmake --build "$dir" --target sanitize_tests
    (cd "$dir" && ctest --output-on-failure -j "$slots" --timeout 600 -L sanitize "$@")
    # the IPC frame reader and message parser under libFuzzer for 30 s; any crash fails
    FUZZ_BUILD_DIR="$BUILD_DIR-fuzz" "$ROOT/scripts/fuzz.sh"
fi

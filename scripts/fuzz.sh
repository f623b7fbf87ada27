#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in ${FUZZ_BUILD_DIR:-build-fuzz} and runs each for
# ${FUZZ_SECONDS:-30} s from its seed corpus. Exits non-zero when a target finds a crash.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
FUZZ_BUILD_DIR=${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}
FUZZ_SECONDS=${FUZZ_SECONDS:-30}

if [ ! -f "$FUZZ_BUILD_DIR/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$ROOT" -B "$FUZZ_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DVISTRELA_FUZZ=ON -DBUILD_TESTING=OFF
fi
cmake --build "$FUZZ_BUILD_DIR" --target ipc_frame_fuzzer

work=$(mktemp -d "${TMPDIR:-/tmp}/vistrela-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$FUZZ_BUILD_DIR/artifacts"
status=0
"$FUZZ_BUILD_DIR/tests/fuzz/ipc_frame_fuzzer" -max_total_time="$FUZZ_SECONDS" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$FUZZ_BUILD_DIR/artifacts/" \
    "$work/corpus" "$ROOT/tests/fuzz/ipc_frame_corpus" || status=$?
if [ "$status" != 0 ]; then
    echo "ipc_frame_fuzzer failed (exit $status); inputs kept in $FUZZ_BUILD_DIR/artifacts" >&2
fi
exit "$status"

#!/usr/bin/env bash
# Installs what is missing, builds and runs every test, then runs them again in an address and
# undefined-behaviour sanitizer build (skip it with SANITIZE=0). Exits non-zero on any failure.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
(cd "$BUILD_DIR" && ctest --output-on-failure -j "$(nproc)" --timeout 600 "$@")

if [ "${SANITIZE:-1}" != 0 ]; then
    configure_and_build "$BUILD_DIR-asan" -DVISTRELA_SANITIZE=ON
    (cd "$BUILD_DIR-asan" && ctest --output-on-failure -j "$(nproc)" --timeout 600 "$@")
fi

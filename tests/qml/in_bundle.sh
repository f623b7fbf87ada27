#!/usr/bin/env bash
# Runs a program from a link (or copy) at "<temp>/Vistrela.app/Contents/MacOS/", so that the
# paths it finds beside its own folder lie in the test's temp folder.
set -u
program=$1
shift
root=$(mktemp -d "${TMPDIR:-/tmp}/bundle.XXXXXX") || exit 1
trap 'rm -rf "$root"' EXIT
macos="$root/Vistrela.app/Contents/MacOS"
mkdir -p "$macos" || exit 1
copy="$macos/$(basename "$program")"
ln "$program" "$copy" 2>/dev/null || cp "$program" "$copy" || exit 1
"$copy" "$@"

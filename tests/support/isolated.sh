#!/usr/bin/env bash
# Runs one test with its own HOME, XDG_* and TMPDIR folders, removed afterwards.
set -u
# --xvfb runs it on an X server of its own, with one 1920x1080 screen or, as --xvfb=WxH, another size;
# --noreset after it keeps what the test set on the server (RandR monitors) while no client is connected
xvfb=0
screen=1920x1080
serverArgs=
case "${1:-}" in
  --xvfb) xvfb=1; shift ;;
  --xvfb=*) xvfb=1; screen=${1#--xvfb=}; shift ;;
esac
if [ "$xvfb" = 1 ] && [ "${1:-}" = --noreset ]; then
  serverArgs="-noreset "; shift
fi
root=$(mktemp -d "${TMPDIR:-/tmp}/vistrela-test.XXXXXX") || exit 1
# Qt keys its System V blocks and semaphores to files in TMPDIR (ftok: the file's device and inode).
# Those of a killed program outlive the folder, and a later test's file that gets the same inode
# would meet them: they go with the folder.
releaseIpc() {
  local file ino dev key
  for file in "$root"/tmp/qipc_sharedmemory_* "$root"/tmp/qipc_systemsem_*; do
    [ -e "$file" ] || continue
    read -r ino dev < <(stat -c '%i %d' "$file")
    key=$(printf '0x%x' $(( (0x51 << 24) | ((dev & 0xff) << 16) | (ino & 0xffff) )))
    case "$file" in
      */qipc_sharedmemory_*) ipcrm -M "$key" 2>/dev/null ;;
      *) ipcrm -S "$key" 2>/dev/null ;;
    esac
  done
  # the program's own blocks, keyed by their whole path, leave a file named after their key
  for file in "$root"/tmp/jovblock_*; do
    [ -e "$file" ] || continue
    key=0x${file##*/jovblock_}
    ipcrm -M "$key" 2>/dev/null
    ipcrm -S "$key" 2>/dev/null
  done
}
trap 'releaseIpc; rm -rf "$root"' EXIT
mkdir -p "$root/home" "$root/data" "$root/config" "$root/cache" "$root/runtime" "$root/tmp"
chmod 700 "$root/runtime" "$root/tmp"
export HOME="$root/home" XDG_DATA_HOME="$root/data" XDG_CONFIG_HOME="$root/config" \
       XDG_CACHE_HOME="$root/cache" XDG_RUNTIME_DIR="$root/runtime" TMPDIR="$root/tmp"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" QTWEBENGINE_DISABLE_SANDBOX=1 LC_ALL=C.UTF-8 LANG=C.UTF-8
if [ "$xvfb" = 1 ]; then
  export QT_QPA_PLATFORM=xcb
  # the server takes a free display itself and names it once it accepts clients (servers started
  # together by xvfb-run -a can pick the same one)
  mkfifo "$root/display"
  Xvfb -displayfd 3 -nolisten tcp ${serverArgs}-screen 0 "${screen}x24" 3>"$root/display" >"$root/xvfb.log" 2>&1 &
  server=$!
  display=
  read -r -t 60 display <"$root/display"
  if [ -z "$display" ]; then
    echo "Xvfb did not start:" >&2
    cat "$root/xvfb.log" >&2
    kill "$server" 2>/dev/null
    exit 1
  fi
  export DISPLAY=":$display"
  "$@"
  status=$?
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  exit "$status"
else
  "$@"
fi

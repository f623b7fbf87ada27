#!/usr/bin/env bash
# Installs what is missing, builds, and starts the player on the bundled sample content (pictures
# and a short video made here with ffmpeg, the PDF and web page of samples/) in a real window,
# under Xvfb when there is no display. The player keeps its settings in build/run-data, apart
# from the user's own. RUN_SECONDS=n ends it after n seconds; RUN_SCREENSHOT=file.png then keeps
# a screen grab taken just before.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

samples="$BUILD_DIR/samples"
mkdir -p "$samples"
make_sample() { # <file> <ffmpeg arguments...>
    local file=$1; shift
    [ -s "$samples/$file" ] || ffmpeg -loglevel error -y "$@" "$samples/$file"
}
make_sample 1_bars.png -f lavfi -i "smptehdbars=s=1920x1080" -frames:v 1
make_sample 2_pattern.jpg -f lavfi -i "testsrc2=s=1920x1080" -frames:v 1
make_sample 3_fractal.png -f lavfi -i "mandelbrot=s=1280x720" -frames:v 1
make_sample 6_clip.mp4 -f lavfi -i "testsrc2=s=1280x720:d=6:r=30" -pix_fmt yuv420p
cp -f "$ROOT"/samples/* "$samples/"

data_home="$BUILD_DIR/run-data"
data="$data_home/com.morvane.Vistrela"
mkdir -p "$data"
# A first run takes its settings from the legacy settings file: the sample folder, 4 s per item.
if [ ! -f "$data/AppConfig.db" ]; then
    cat > "$data/App.config" <<INI
[Windows]
Rect=@Rect(80 60 1280 720)
[Basic]
Dir=$samples
[Content]
Duration=4000
[Transition]
Type=2
Duration=800
INI
fi

player="$BUILD_DIR/Vistrela.app/Contents/MacOS/Vistrela"
export XDG_DATA_HOME="$data_home"
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1

run_player() {
    if [ -z "${RUN_SECONDS:-}" ]; then
        exec "$player" "$@"
    fi
    "$player" "$@" &
    local pid=$!
    sleep "$RUN_SECONDS"
    if [ -n "${RUN_SCREENSHOT:-}" ]; then
        local size
        size=$(xdpyinfo 2>/dev/null | awk '/dimensions:/ {print $2}')
        ffmpeg -loglevel error -y -f x11grab -video_size "${size:-1280x800}" -i "$DISPLAY" -frames:v 1 "$RUN_SCREENSHOT"
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# Without a display the script runs itself again inside a virtual one.
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1440x900x24" bash "$0" "$@"
fi
run_player "$@"

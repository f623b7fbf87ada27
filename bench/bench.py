#!/usr/bin/env python3
"""Measures the running player from outside: screen grabs through the X server (ffmpeg x11grab),
the process's /proc figures and its day log. Prints one JSON line per figure, then a table.

Usage: bench.py <player program> <work folder>   (DISPLAY must name an 800x600 X screen)
"""
import json
import os
import signal
import sqlite3
import statistics
import subprocess
import sys
import threading
import time

W, H = 800, 600           # screen and window size
GW, GH = 32, 24           # size of the grabs after scaling
FPS = 50                  # grabs per second (one every 20 ms)
DATA_ID = "WID000000001"
LOGO_MS = 2000            # least time of the start-up logo item

# name -> colour of every content item; a grab is named after the nearest one
COLOURS = {
    "red": (220, 30, 30), "green": (30, 200, 60), "blue": (40, 60, 220), "magenta": (200, 40, 200),
    "cyan": (40, 200, 200), "yellow": (230, 220, 40), "orange": (240, 140, 20), "purple": (130, 40, 230),
    "gray": (128, 128, 128), "teal": (20, 110, 110),
}

PLAYER = WORK = DATA = None


def log(*args):
    print("#", *args, file=sys.stderr, flush=True)


def run(*cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)


def hexc(name):
    return "0x%02X%02X%02X" % COLOURS[name]


# ---- content ----

def image(path, name, w, h):
    run("ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i", f"color=c={hexc(name)}:s={w}x{h}",
        "-frames:v", "1", "-q:v", "3", path)


def video(path, name, seconds):
    run("ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
        f"color=c={hexc(name)}:s=640x360:r=30:d={seconds}", "-c:v", "libx264", "-pix_fmt", "yuv420p", path)


def pdf(path, names):
    """A PDF with one page per colour, each page filled with it."""
    objs = []
    kids = []
    n_pages = len(names)
    for i, name in enumerate(names):
        page_no, content_no = 3 + 2 * i, 4 + 2 * i
        kids.append(f"{page_no} 0 R")
    objs.append("<< /Type /Catalog /Pages 2 0 R >>")
    objs.append(f"<< /Type /Pages /Kids [{' '.join(kids)}] /Count {n_pages} >>")
    for i, name in enumerate(names):
        r, g, b = (c / 255 for c in COLOURS[name])
        stream = f"{r:.3f} {g:.3f} {b:.3f} rg 0 0 800 600 re f"
        objs.append(f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 800 600] /Contents {4 + 2 * i} 0 R >>")
        objs.append(f"<< /Length {len(stream)} >>\nstream\n{stream}\nendstream")
    out = b"%PDF-1.4\n"
    offsets = []
    for i, body in enumerate(objs):
        offsets.append(len(out))
        out += f"{i + 1} 0 obj\n{body}\nendobj\n".encode()
    xref = len(out)
    out += f"xref\n0 {len(objs) + 1}\n0000000000 65535 f \n".encode()
    for off in offsets:
        out += f"{off:010d} 00000 n \n".encode()
    out += f"trailer\n<< /Size {len(objs) + 1} /Root 1 0 R >>\nstartxref\n{xref}\n%%EOF\n".encode()
    with open(path, "wb") as f:
        f.write(out)


def make_content():
    c = os.path.join(WORK, "content")
    common = os.path.join(c, "common")
    os.makedirs(common, exist_ok=True)
    if not os.path.exists(os.path.join(common, "done")):
        log("making content")
        image(f"{common}/red.jpg", "red", 1920, 1080)
        image(f"{common}/green.png", "green", 1280, 720)
        pdf(f"{common}/pages.pdf", ["blue", "magenta", "cyan"])
        video(f"{common}/yellow.mp4", "yellow", 3)
        image(f"{common}/orange.jpg", "orange", 640, 480)
        image(f"{common}/big.jpg", "gray", 9000, 5000)
        video(f"{common}/purple.mp4", "purple", 3)
        image(f"{common}/small.jpg", "gray", 80, 45)
        with open(f"{common}/page.html", "w") as f:
            f.write("<!DOCTYPE html><html><body style='margin:0;background:#%02x%02x%02x'></body></html>"
                    % COLOURS["teal"])
        with open(f"{common}/page.url", "w") as f:
            f.write(f"[InternetShortcut]\nURL=file://{common}/page.html\n")
        open(os.path.join(common, "done"), "w").close()
    # the second web page of the web-only loop (added after the first content was made)
    if not os.path.exists(f"{common}/page2.url"):
        with open(f"{common}/page2.html", "w") as f:
            f.write("<!DOCTYPE html><html><body style='margin:0;background:#%02x%02x%02x'></body></html>"
                    % COLOURS["purple"])
        with open(f"{common}/page2.url", "w") as f:
            f.write(f"[InternetShortcut]\nURL=file://{common}/page2.html\n")

    def folder(name, files):
        path = os.path.join(c, name)
        os.makedirs(path, exist_ok=True)
        for i, f in enumerate(files):
            link = os.path.join(path, "%02d_%s" % (i + 1, f))
            if not os.path.lexists(link):
                os.symlink(os.path.join(common, f), link)
        return path

    switch = ["red.jpg", "green.png", "pages.pdf", "yellow.mp4", "orange.jpg", "big.jpg", "purple.mp4"]
    hostile = hostile_folders(c)
    return {
        **hostile,
        "switch": folder("switch", switch),
        "mixed": folder("mixed", switch + ["page.url"]),
        "idle": folder("idle", ["red.jpg"]),
        # single-kind loops of the memory figure: the mixed loop's items of one kind
        "image": folder("image", ["red.jpg", "green.png", "orange.jpg", "big.jpg"]),
        "video": folder("video", ["yellow.mp4", "purple.mp4"]),
        "pdf": folder("pdf", ["pages.pdf"]),
        # the decode figure: a small picture, then the big one
        "decode": folder("decode", ["small.jpg", "big.jpg"]),
        # BENCH_RSS_WEB_LINKS link files, each with a profile of its own
        "web": folder(f"web{web_links()}", [("page.url", "page2.url")[i % 2] for i in range(web_links())]),
    }


def small_png(colour):
    """A 16x16 PNG of one colour."""
    import struct
    import zlib
    raw = b"".join(b"\x00" + bytes(colour) * 16 for _ in range(16))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 16, 16, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def hostile_folders(c):
    """Folders as real signs have them: many pictures, many damaged files beside two good pictures,
    damaged PDFs beside a picture; made once."""
    import random
    done = os.path.join(c, "hostile.done")
    folders = {name: os.path.join(c, name) for name in ("pictures10", "pictures10000", "two", "damaged1000", "pdfs200")}
    if os.path.exists(done):
        return folders
    log("making the folders of many and of damaged files")
    for name in ("pictures10", "pictures10000"):
        os.makedirs(folders[name], exist_ok=True)
        for i in range(int(name[len("pictures"):])):
            with open(os.path.join(folders[name], f"p{i:05d}.png"), "wb") as f:
                f.write(small_png([(i * 37) % 256, (i * 91) % 256, (i * 53) % 256]))
    rng = random.Random(7)
    for name in ("two", "damaged1000", "pdfs200"):
        os.makedirs(folders[name], exist_ok=True)
    for name in ("two", "damaged1000"):
        image(os.path.join(folders[name], "a-red.jpg"), "red", 800, 600)
        image(os.path.join(folders[name], "z-green.jpg"), "green", 800, 600)
    image(os.path.join(folders["pdfs200"], "picture.jpg"), "red", 800, 600)
    for i in range(1000):
        with open(os.path.join(folders["damaged1000"], f"m-damaged-{i:04d}.{('png', 'jpg')[i % 2]}"), "wb") as f:
            f.write(bytes(rng.getrandbits(8) for _ in range(3000)))
    for i in range(200):
        head = b"%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\n" if i % 2 else b"%PDF-1.4\n"
        with open(os.path.join(folders["pdfs200"], f"damaged-{i:03d}.pdf"), "wb") as f:
            f.write(head + bytes(rng.getrandbits(8) for _ in range(2000)))
    open(done, "w").close()
    return folders


def web_links():
    return int(os.environ.get("BENCH_RSS_WEB_LINKS", "2"))


# ---- settings: a legacy settings file migrated on the first start, then the database row ----

def db_path():
    return os.path.join(DATA, "AppConfig.db")


def prepare_settings(folder):
    os.makedirs(DATA, exist_ok=True)
    if os.path.exists(db_path()):
        return
    with open(os.path.join(DATA, "App.config"), "w") as f:
        f.write(f"[Windows]\nRect=@Rect(0 0 {W} {H})\n[Basic]\nDir={folder}\n[Content]\nDuration=5000\n"
                "[Transition]\nType=0\nDuration=0\n[MotionEffect]\nType=0\n[Others]\nHideCursor=true\n")
    p = start_player()
    deadline = time.time() + 30
    while time.time() < deadline:
        try:
            con = sqlite3.connect(db_path())
            if con.execute("SELECT COUNT(*) FROM AppConfig_TBL").fetchone()[0] > 0:
                con.close()
                break
            con.close()
        except sqlite3.Error:
            pass
        time.sleep(0.2)
    time.sleep(2)  # the settings pane stores the record once more when it has loaded
    stop_player(p)
    settings({"Basic.Logging": True, "Basic.LogContentStart": True})


def settings(values):
    """Sets "Group.Key" values of the main window's row."""
    con = sqlite3.connect(db_path())
    row = con.execute("SELECT Basic, Content, Transition, MotionEffect, Others FROM AppConfig_TBL WHERE Id=?",
                      (DATA_ID,)).fetchone()
    groups = dict(zip(["Basic", "Content", "Transition", "MotionEffect", "Others"],
                      [json.loads(g or "{}") for g in row]))
    for key, value in values.items():
        group, name = key.split(".")
        groups[group][name] = value
    for g, o in groups.items():
        con.execute(f"UPDATE AppConfig_TBL SET {g}=? WHERE Id=?", (json.dumps(o), DATA_ID))
    con.commit()
    con.close()


# ---- the player process ----

def start_player():
    return subprocess.Popen([PLAYER, "--withoutSplashScreen"], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)


class ItemCounter:
    """Counts the items the player starts, from its own debug lines on stderr. The content-start
    lines of the day log prove play and come only once an item shows its content: a video given
    100 ms is mostly switched before its first picture, and would not be counted."""

    def __init__(self):
        env = dict(os.environ, QT_LOGGING_RULES="vistrela.playback.screen.debug=true",
                   QT_FORCE_STDERR_LOGGING="1")
        self.count = 0
        self.process = subprocess.Popen([PLAYER, "--withoutSplashScreen", "--noSilent"], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, env=env, start_new_session=True)
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        for line in self.process.stderr:
            # the start-up logo is no switch
            if b"MediaItem Started: " in line and b"qrc:" not in line:
                self.count += 1

    def __call__(self):
        return self.count


def stop_player(p):
    if p.poll() is None:
        os.killpg(p.pid, signal.SIGTERM)  # the web engine's helpers too
        try:
            p.wait(5)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()
    time.sleep(0.3)


def proc_status(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def day_log():
    folder = os.path.join(DATA, "Logs", DATA_ID)
    logs = sorted(f for f in os.listdir(folder) if f.startswith("logs_")) if os.path.isdir(folder) else []
    return os.path.join(folder, logs[-1]) if logs else None


# ---- screen grabs ----

class Grabber:
    def __init__(self):
        self.frames = []  # (monotonic seconds, bytes)
        self.proc = subprocess.Popen(
            ["ffmpeg", "-loglevel", "error", "-fflags", "nobuffer", "-f", "x11grab", "-draw_mouse", "0",
             "-framerate", str(FPS), "-video_size", f"{W}x{H}", "-i", os.environ["DISPLAY"], "-fps_mode", "passthrough",
             "-vf", f"scale={GW}:{GH}:flags=area", "-pix_fmt", "rgb24", "-f", "rawvideo", "-flush_packets", "1",
             "-"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        size = GW * GH * 3
        while True:
            data = self.proc.stdout.read(size)
            if len(data) < size:
                return
            self.frames.append((time.monotonic(), data))

    def stop(self):
        self.proc.terminate()
        self.proc.wait()
        self.thread.join(2)


def pixel(frame, x, y):
    i = (y * GW + x) * 3
    return frame[i], frame[i + 1], frame[i + 2]


def is_black(frame):
    return max(frame) < 24


def label(frame):
    """The item a grab shows, told by the left and right edges (clear of the logo and the bars)."""
    cells = [pixel(frame, x, y) for y in range(3, GH - 3) for x in (0, 1, 2, GW - 3, GW - 2, GW - 1)]
    med = tuple(statistics.median(c[i] for c in cells) for i in range(3))
    if is_black(frame):
        return "black"
    best, dist = None, 1e9
    for name, colour in COLOURS.items():
        d = max(abs(a - b) for a, b in zip(med, colour))
        if d < dist:
            best, dist = name, d
    return best if dist <= 50 else "neither"


# ---- figures ----

def start_figures(folder, runs=5):
    settings({"Basic.Dir": folder, "Content.Duration": 5000})
    first_frame, first_content = [], []
    for _ in range(runs):
        g = Grabber()
        time.sleep(1.0)
        # a busy machine may take longer to give the first grab
        grab_deadline = time.monotonic() + 10
        while not g.frames and time.monotonic() < grab_deadline:
            time.sleep(0.1)
        if not g.frames:
            g.stop()
            sys.exit("no screen grabs came from ffmpeg")
        baseline = g.frames[-1][1]
        t0 = time.monotonic()
        p = start_player()
        deadline = t0 + 15
        ff = fc = None
        while time.monotonic() < deadline and fc is None:
            time.sleep(0.1)
            for t, f in list(g.frames):
                if t < t0:
                    continue
                if ff is None and f != baseline and max(abs(a - b) for a, b in zip(f, baseline)) > 16:
                    ff = t - t0
                if fc is None and label(f) == "red":
                    fc = t - t0
        stop_player(p)
        g.stop()
        if ff is not None:
            first_frame.append(ff * 1000)
        if fc is not None:
            first_content.append(fc * 1000)
        log(f"start: first frame {ff}, first content {fc}")
    return (statistics.median(first_frame) if first_frame else None,
            statistics.median(first_content) if first_content else None)


def switch_figures(folder, duration_ms=1000, switches=50, black_window=20):
    settings({"Basic.Dir": folder, "Content.Duration": duration_ms})
    g = Grabber()
    p = start_player()
    # past the start-up logo's fade and the first few items
    time.sleep(7.0)
    t_start = time.monotonic()
    time.sleep((switches + 2) * duration_ms / 1000 + 2)
    stop_player(p)
    g.stop()
    seq = [(t, label(f)) for t, f in g.frames if t >= t_start]
    # changes between items: the first grab of each new item
    changes = []  # (time, from, to, grabs in between that show no item)
    current, gap = None, 0
    for t, name in seq:
        if name in ("black", "neither"):
            if current is not None:
                gap += 1
            continue
        if current is None:
            current = name
        elif name != current:
            changes.append((t, current, name, gap))
            current = name
            gap = 0
        else:
            gap += 0  # grabs showing the same item again end nothing
    if os.environ.get("BENCH_DEBUG"):
        runs = []
        for t, name in seq:
            if runs and runs[-1][0] == name:
                runs[-1][1] += 1
            else:
                runs.append([name, 1, round((t - t_start) * 1000)])
        log("grabs: " + " ".join(f"{n}x{c}@{t}" for n, c, t in runs))
    intervals = [(b[0] - a[0]) * 1000 for a, b in zip(changes, changes[1:])]
    late = [max(0.0, i - duration_ms) for i in intervals[:switches]]
    black = sum(c[3] for c in changes[:black_window])
    stray = [n for _, n in seq if n in ("black", "neither")]
    grab_ms = 1000 * (seq[-1][0] - seq[0][0]) / max(1, len(seq) - 1) if seq else None
    log(f"switch: {len(changes)} changes, {len(stray)} grabs without an item, grab every {grab_ms:.1f} ms")
    return {
        "black": black, "changes": len(changes), "grab_ms": grab_ms,
        "late_median": statistics.median(late) if late else None, "late_max": max(late) if late else None,
        "late_count": len(late),
    }


def quarter_slope(samples, switches):
    """kB per 100 switches: the mean resident memory of the last quarter of the loop less that of the
    second quarter, over the distance between the two quarters' mean switch counts. The first quarter
    is the warm-up; the means smooth the swing with the item in view."""
    def quarter(k):
        return [(n, rss) for n, rss in samples if k * switches / 4 <= n < (k + 1) * switches / 4
                or (k == 3 and n == switches)]
    q2, q4 = quarter(1), quarter(3)
    if not q2 or not q4:
        return None
    n2, r2 = statistics.mean(n for n, _ in q2), statistics.mean(r for _, r in q2)
    n4, r4 = statistics.mean(n for n, _ in q4), statistics.mean(r for _, r in q4)
    return (r4 - r2) / (n4 - n2) * 100 if n4 > n2 else None


def rss_figures(folder, duration_ms=100, switches=2000, max_seconds=300, fade_ms=0):
    """Resident memory over a loop of switches, sampled at every poll (50 ms) with the switch count.
    The slope is taken from the process's own resident memory (anonymous and shared-memory pages):
    the resident pages of its mapped files (the libraries) follow the machine's page cache and
    swing by hundreds of MB on a busy machine. The slope of the whole resident memory comes along."""
    settings({"Basic.Dir": folder, "Content.Duration": duration_ms,
              "Transition.Type": 2 if fade_ms > 0 else 0, "Transition.Duration": fade_ms})
    starts = ItemCounter()
    p = starts.process
    base = starts()
    owned, whole, peak, peak_owned = [], [], 0, 0
    t0 = time.monotonic()
    while True:
        n = min(starts() - base, switches)
        rss = proc_status(p.pid, "VmRSS")
        own = proc_status(p.pid, "RssAnon") + proc_status(p.pid, "RssShmem")
        peak, peak_owned = max(peak, rss), max(peak_owned, own)
        whole.append((n, rss))
        owned.append((n, own))
        if n >= switches or time.monotonic() - t0 > max_seconds or p.poll() is not None:
            break
        time.sleep(0.05)
    stop_player(p)
    settings({"Transition.Type": 0, "Transition.Duration": 0})
    elapsed = time.monotonic() - t0
    seen = owned[-1][0] if owned else 0
    # means of 20 stretches of the loop, for the log
    marks = []
    for k in range(20):
        part = [r for n, r in owned if k * seen / 20 <= n < (k + 1) * seen / 20]
        if part:
            marks.append(statistics.mean(part))
    log(f"rss: {len(owned)} samples, {seen} switches over {elapsed:.0f} s, own MB per twentieth: "
        + " ".join(f"{m / 1024:.1f}" for m in marks))
    return {"slope": quarter_slope(owned, seen), "slope_whole": quarter_slope(whole, seen), "peak_kb": peak,
            "peak_owned_kb": peak_owned, "switches": seen, "seconds": elapsed}


def idle_cpu(folder, seconds=10):
    settings({"Basic.Dir": folder, "Content.Duration": 60000})
    p = start_player()
    time.sleep(7.0)  # the logo has faded and the bars have hidden
    hz = os.sysconf("SC_CLK_TCK")
    a, ta = cpu_ticks(p.pid), time.monotonic()
    time.sleep(seconds)
    b, tb = cpu_ticks(p.pid), time.monotonic()
    stop_player(p)
    return 100.0 * (b - a) / hz / (tb - ta)


def all_started_lines():
    path = day_log()
    if path is None:
        return 0
    with open(path, errors="replace") as f:
        return sum(1 for line in f if "[Content Start]" in line)


def cpu_share(folder, display_ms, settle_s=20, window_s=120):
    """The share of one core the player takes playing the folder, measured over the window after it
    has settled, and the mean time an item stayed on screen in that window (from the start lines)."""
    settings({"Basic.Dir": folder, "Content.Duration": display_ms})
    p = start_player()
    hz = os.sysconf("SC_CLK_TCK")
    try:
        time.sleep(settle_s)
        a, ta, na = cpu_ticks(p.pid), time.monotonic(), all_started_lines()
        time.sleep(window_s)
        b, tb, nb = cpu_ticks(p.pid), time.monotonic(), all_started_lines()
    finally:
        stop_player(p)
    shown_ms = 1000 * (tb - ta) / (nb - na) if nb > na else None
    log(f"cpu: {os.path.basename(folder)}: {100.0 * (b - a) / hz / (tb - ta):.2f} % of a core, "
        f"{nb - na} items in {tb - ta:.0f} s")
    return 100.0 * (b - a) / hz / (tb - ta), shown_ms


def pdf_memory(folder, seconds=600, display_ms=2000):
    """Resident memory while the folder of damaged PDFs plays: the growth from the first minute to
    the end, in kB."""
    settings({"Basic.Dir": folder, "Content.Duration": display_ms})
    p = start_player()
    samples = []
    t0 = time.monotonic()
    try:
        while time.monotonic() - t0 < seconds and p.poll() is None:
            time.sleep(10)
            samples.append((time.monotonic() - t0, proc_status(p.pid, "VmRSS")))
    finally:
        stop_player(p)
    after_first = [r for t, r in samples if t >= 60]
    if len(after_first) < 2:
        return None, None
    log("pdf memory, MB each minute: " + " ".join(f"{r / 1024:.1f}" for t, r in samples if int(t) % 60 < 10))
    return after_first[-1] - after_first[0], max(r for _, r in samples)


def started_lines(name):
    """The day log's content-start lines that name the file."""
    path = day_log()
    if path is None:
        return 0
    with open(path, errors="replace") as f:
        return sum(1 for line in f if "[Content Start]" in line and name in line)


def decode_peak(folder, display_ms=8000):
    """The peak resident memory that showing the big picture adds, in one player: the small picture
    is on screen and settled, the peak is reset to the resident memory of that moment
    (/proc/<pid>/clear_refs), and the peak is read once the big picture has been shown a while.
    Returns (peak above the settled memory in kB, resident memory after the switch less before, in kB)."""
    settings({"Basic.Dir": folder, "Content.Duration": display_ms})
    p = start_player()
    try:
        deadline = time.monotonic() + 30
        while started_lines("small.jpg") == 0 and time.monotonic() < deadline:
            time.sleep(0.1)
        time.sleep(display_ms / 2000)  # past the small picture's own work
        with open(f"/proc/{p.pid}/clear_refs", "w") as f:
            f.write("5")  # the peak starts again from here
        base = proc_status(p.pid, "VmRSS")
        deadline = time.monotonic() + display_ms / 1000 + 30
        while started_lines("big.jpg") == 0 and time.monotonic() < deadline:
            time.sleep(0.1)
        if started_lines("big.jpg") == 0:
            log("decode: the big picture was never shown")
            return None, None
        time.sleep(2.0)
        peak, after = proc_status(p.pid, "VmHWM"), proc_status(p.pid, "VmRSS")
    finally:
        stop_player(p)
    return peak - base, after - base


def main():
    global PLAYER, WORK, DATA
    PLAYER, WORK = sys.argv[1], sys.argv[2]
    DATA = os.path.join(os.environ["XDG_DATA_HOME"], "com.morvane.Vistrela")
    folders = make_content()
    prepare_settings(folders["switch"])

    results = []

    def out(name, value, target, ok, unit="", **extra):
        line = {"figure": name, "value": None if value is None else round(value, 1), "unit": unit,
                "target": target, "met": bool(ok) if value is not None else False}
        line.update(extra)
        results.append(line)
        print(json.dumps(line), flush=True)

    only = set(os.environ.get("BENCH_ONLY", "start,switch,rss,idle,decode,folder,ahead,damaged,pdfmem").split(","))
    if "start" in only:
        ff, fc = start_figures(folders["switch"])
        out("start_to_first_frame_ms", ff, "<= 600", ff is not None and ff <= 600, "ms", runs=5)
        # the start-up logo item stays 2000 ms from the first frame on; the first file follows at once
        out("start_to_first_content_ms", fc, "<= first frame + 2100", fc is not None and ff is not None
            and fc <= ff + LOGO_MS + 100, "ms", runs=5)
    if "switch" in only:
        s = switch_figures(folders["switch"])
        out("black_frames_at_switch", s["black"], "0", s["black"] == 0, "grabs", switches=min(20, s["changes"]),
            grab_every_ms=round(s["grab_ms"] or 0, 1))
        out("switch_late_ms", s["late_median"], "median <= 100", s["late_median"] is not None
            and s["late_median"] <= 100, "ms", max=None if s["late_max"] is None else round(s["late_max"], 1),
            switches=s["late_count"], display_ms=1000)
    if "rss" in only:
        # BENCH_RSS_SWITCHES=10000 is the long run; BENCH_RSS_KIND picks the loop
        duration = int(os.environ.get("BENCH_RSS_DISPLAY_MS", "100"))
        switches = int(os.environ.get("BENCH_RSS_SWITCHES", "2000"))
        seconds = int(os.environ.get("BENCH_RSS_SECONDS", str(max(300, switches * duration * 4 // 1000))))
        fade = int(os.environ.get("BENCH_RSS_FADE_MS", "0"))
        kind = os.environ.get("BENCH_RSS_KIND", "mixed")
        if kind not in ("mixed", "image", "video", "pdf", "web"):
            sys.exit(f"BENCH_RSS_KIND must be mixed, image, video, pdf or web, not {kind}")
        r = rss_figures(folders[kind], duration_ms=duration, switches=switches, max_seconds=seconds,
                        fade_ms=fade)
        out("rss_slope_kb_per_100_switches", r["slope"], "<= 50", r["slope"] is not None
            and r["slope"] <= 50 and r["switches"] >= switches, "kB", peak_rss_kb=r["peak_kb"],
            peak_own_kb=r["peak_owned_kb"], whole_rss_slope_kb=None if r["slope_whole"] is None
            else round(r["slope_whole"], 1), switches=r["switches"], kind=kind,
            web_links=web_links() if kind == "web" else None, display_ms=duration, fade_ms=fade, seconds=round(r["seconds"]))
    if "idle" in only:
        cpu = idle_cpu(folders["idle"])
        out("idle_cpu_percent", cpu, "<= 2", cpu <= 2, "%", cores=os.cpu_count())
    if "decode" in only:
        peak, kept = decode_peak(folders["decode"])
        cost = None if peak is None else peak * 1024
        out("decoded_bytes_9000x5000", cost, "<= 10485760", cost is not None and cost <= 10 * 1024 * 1024,
            "bytes", kept_bytes=None if kept is None else kept * 1024, window=f"{W}x{H}")

    if "folder" in only:
        # side by side: the same small pictures, 10 or 10 000 of them, 1 s an item
        few, _ = cpu_share(folders["pictures10"], 1000)
        many, _ = cpu_share(folders["pictures10000"], 1000)
        ratio = many / few if few > 0 else None
        out("cpu_10000_pictures_vs_10", ratio, "<= 1.5", ratio is not None and ratio <= 1.5, "x",
            cpu_10_percent=round(few, 2), cpu_10000_percent=round(many, 2), display_ms=1000)
    if "ahead" in only:
        # side by side: the 10 000 pictures in a folder dated now, then a day ahead of the clock (as
        # one copied while the clock ran ahead, before NTP set it back)
        pictures = folders["pictures10000"]
        os.utime(pictures, None)
        now, _ = cpu_share(pictures, 1000)
        ahead_s = time.time() + 86400
        os.utime(pictures, (ahead_s, ahead_s))
        try:
            ahead, _ = cpu_share(pictures, 1000)
        finally:
            os.utime(pictures, None)
        ratio = ahead / now if now > 0 else None
        out("cpu_10000_pictures_ahead_vs_now", ratio, "<= 1.5", ratio is not None and ratio <= 1.5, "x",
            cpu_now_percent=round(now, 2), cpu_ahead_percent=round(ahead, 2), display_ms=1000)
    if "damaged" in only:
        # side by side: two pictures alone, and beside 1 000 damaged files, 2 s an item
        alone, alone_ms = cpu_share(folders["two"], 2000)
        beside, beside_ms = cpu_share(folders["damaged1000"], 2000)
        ratio = beside / alone if alone > 0 else None
        kept = beside_ms is not None and abs(beside_ms - 2000) <= 250
        out("cpu_1000_damaged_vs_alone", ratio, "<= 1.5, display kept", ratio is not None and ratio <= 1.5 and kept,
            "x", cpu_alone_percent=round(alone, 2), cpu_beside_percent=round(beside, 2),
            shown_ms_alone=None if alone_ms is None else round(alone_ms), shown_ms_beside=None if beside_ms is None
            else round(beside_ms), display_ms=2000)
    if "pdfmem" in only:
        seconds = int(os.environ.get("BENCH_PDF_SECONDS", "600"))
        grown, peak = pdf_memory(folders["pdfs200"], seconds)
        out("rss_growth_200_damaged_pdfs_kb", grown, "<= 8192", grown is not None and grown <= 8192, "kB",
            peak_rss_kb=peak, seconds=seconds)

    print()
    print(f"{'figure':34} {'value':>12} {'unit':6} {'target':24} met")
    for r in results:
        v = "-" if r["value"] is None else f"{r['value']:.1f}"
        print(f"{r['figure']:34} {v:>12} {r['unit']:6} {r['target']:24} {'yes' if r['met'] else 'NO'}")
    print(f"cores: {os.cpu_count()}")


if __name__ == "__main__":
    main()

#pragma once

#include <QString>

namespace VideoFixtures {

struct Clip {
    int durationMs = 2000;
    int width = 160;
    int height = 120;
    int fps = 25;
    bool bt2020 = false; // colour description tagged BT.2020
    bool sound = false; // a sine sound track
    int rotation = 0; // degrees clockwise the picture is turned when shown (a multiple of 90)
    int bitrateKbps = 0; // a constant bit rate (the file's size follows it), or the encoder's choice
    QString picture; // an ffmpeg lavfi graph for the picture; the test pattern when empty
};

// Writes a clip with ffmpeg: H.264 (with an AAC sound track when asked), or VP9 (with Opus) for a
// path ending in ".webm"; false with a warning on failure.
bool makeClip(const QString &path, const Clip &clip = Clip());

// Stand-in for the main document: a window whose content host "rootContent" makes video views.
QByteArray hostQml();

// Resident set size of this process in KiB (Linux); 0 when unknown.
qint64 residentKiB();

// Sets QT_MEDIA_BACKEND to the platform's back end; call before the application object exists.
void usePlatformMediaBackend();

} // namespace VideoFixtures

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
};

// Writes an H.264 MP4 clip with ffmpeg (with an AAC sound track when asked); false with a warning on failure.
bool makeClip(const QString &path, const Clip &clip = Clip());

// Stand-in for the main document: a window whose content host "rootContent" makes video views.
QByteArray hostQml();

// Resident set size of this process in KiB (Linux); 0 when unknown.
qint64 residentKiB();

// Sets QT_MEDIA_BACKEND to the platform's back end; call before the application object exists.
void usePlatformMediaBackend();

} // namespace VideoFixtures

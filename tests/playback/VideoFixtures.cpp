/*
 * Makes test clips by running the ffmpeg program, and holds a few helpers for tests of video
 * playback. makeClip() turns a Clip into an argument list in the order ffmpeg expects: inputs,
 * then encoder options, then the output path. A rotation is not passed to ffmpeg but patched into
 * the finished file by turn(). The other functions stand alone: a small QML host document, a
 * reading of the process's memory, and the choice of media back end.
 */
#include "VideoFixtures.h"

#include "JovDefs.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace VideoFixtures {

namespace {

// Writes a turn by a multiple of 90 degrees clockwise into the display matrix of the (only) track
// header: this ffmpeg has no option for it.
bool turn(const QString &path, int degrees)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) {
        qWarning() << "cannot open" << path;
        return false;
    }
    const QByteArray data = file.readAll();
    // The index is that of the box's type, not of the size field before it, so the version byte
    // lies 4 bytes on.
    const qsizetype box = data.indexOf("tkhd");
    // version 0: flags, times, track, duration, layer, group, volume come before the matrix
    if (box < 0 || data.at(box + 4) != 0) {
        qWarning() << "no version 0 track header in" << path;
        return false;
    }
    // Brings any multiple of 90 into 0 to 3, negative ones too: -90 gives -1, then 3; 450 gives 5,
    // then 1.
    const int quarter = ((degrees / 90) % 4 + 4) % 4;
    const qint32 cosine[] = { 1, 0, -1, 0 };
    const qint32 sine[] = { 0, 1, 0, -1 };
    // The matrix holds 16.16 fixed-point numbers, so 1.0 is 0x10000; its last column is 2.30,
    // where 1.0 is 0x40000000. A turn by 90 degrees has cosine 0 and sine 1 and gives 0, 0x10000,
    // 0, -0x10000, 0, 0, 0, 0, 0x40000000.
    const qint32 one = 0x10000;
    const qint32 matrix[9] = { cosine[quarter] * one, sine[quarter] * one, 0, -sine[quarter] * one,
        cosine[quarter] * one, 0, 0, 0, 0x40000000 };
    QByteArray packed;
    // MP4 numbers are big-endian, so the bytes are written out by hand, whatever the host's order.
    // The cast to unsigned keeps the bits of negative values: -0x10000 becomes FF FF 00 00.
    for (qint32 value : matrix) {
        const quint32 bits = quint32(value);
        packed.append(char(bits >> 24)).append(char(bits >> 16)).append(char(bits >> 8)).append(char(bits));
    }
    // Skips the 4 bytes of the type and the 40 bytes of fields ahead of the matrix. The 36 new
    // bytes replace the old ones in place, so the file keeps its length and offsets stored
    // elsewhere in it stay right.
    file.seek(box + 4 + 40);
    return file.write(packed) == packed.size();
}

} // namespace

bool makeClip(const QString &path, const Clip &clip)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const bool webm = path.endsWith(QLatin1String(".webm"), Qt::CaseInsensitive);
    const QString picture = clip.picture.isEmpty()
        ? QStringLiteral("testsrc=size=%1x%2:rate=%3").arg(clip.width).arg(clip.height).arg(clip.fps)
        : clip.picture;
    QStringList arguments { QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
        QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), picture };
    // The sound is a second input and must be named before the output options. Without a -map
    // option ffmpeg takes one video and one audio stream from the inputs.
    if (clip.sound)
        arguments << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
                  << QStringLiteral("sine=frequency=440:sample_rate=48000") << QStringLiteral("-c:a")
                  << (webm ? QStringLiteral("libopus") : QStringLiteral("aac"));
    // The generated sources have no end of their own, so -t sets the length, in seconds: 120 ms
    // becomes "0.120".
    arguments << QStringLiteral("-t") << QString::number(clip.durationMs / 1000.0, 'f', 3) << QStringLiteral("-c:v");
    if (webm)
        arguments << QStringLiteral("libvpx-vp9") << QStringLiteral("-deadline") << QStringLiteral("realtime")
                  << QStringLiteral("-cpu-used") << QStringLiteral("8");
    else
        arguments << QStringLiteral("libx264");
    // The test pattern is made in RGB; without this x264 would pick a 4:4:4 format, which many
    // decoders cannot play.
    arguments << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p");
    // Equal minimum, maximum and target rates with a buffer of one second hold the rate steady,
    // and nal-hrd=cbr makes x264 pad simple pictures up to it. At 8000 kbit/s a clip of 2 s takes
    // about 2 MB.
    if (clip.bitrateKbps > 0) {
        const QString rate = QStringLiteral("%1k").arg(clip.bitrateKbps);
        arguments << QStringLiteral("-b:v") << rate << QStringLiteral("-minrate") << rate << QStringLiteral("-maxrate")
                  << rate << QStringLiteral("-bufsize") << rate << QStringLiteral("-x264-params")
                  << QStringLiteral("nal-hrd=cbr");
    }
    if (clip.bt2020)
        arguments << QStringLiteral("-color_primaries") << QStringLiteral("bt2020") << QStringLiteral("-color_trc")
                  << QStringLiteral("bt2020-10") << QStringLiteral("-colorspace") << QStringLiteral("bt2020nc");
    arguments << path;
    QProcess ffmpeg;
    // ffmpeg writes its errors to stderr; merged, they show up in the warning below.
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
    // The wait also returns false when ffmpeg could not be started or still runs after 60 seconds.
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0) {
        qWarning() << "ffmpeg failed for" << path << ffmpeg.readAll();
        return false;
    }
    // The patch needs the closed file, hence last. It looks for an MP4 track header, which a WebM
    // file does not have, so a rotation is for MP4 paths.
    return clip.rotation == 0 || turn(path, clip.rotation);
}

// createVideoItem() gives the view the passed name as its objectName, by which a test can find it,
// and returns null after a warning when the component is not ready.
QByteArray hostQml()
{
    return QByteArrayLiteral(R"(
import QtQuick
import QtQuick.Window
Window {
    width: 320
    height: 240
    visible: true
    Item {
        id: rootContent
        objectName: "rootContent"
        anchors.fill: parent
        function createVideoItem(name) {
            const component = Qt.createComponent("qrc:/MediaItem/JovVideoView.qml", Component.PreferSynchronous)
            if (component.status !== Component.Ready) {
                console.warn(component.errorString())
                return null
            }
            const view = component.createObject(rootContent, { objectName: name, parentItem: rootContent, z: -3 })
            return view ? view : null
        }
    }
}
)");
}

qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A line such as "VmRSS:   51200 kB" loses its label, then its padding, and the first word
    // left gives 51200.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

void usePlatformMediaBackend()
{
    // Replaces a value already set in the environment, so a test run does not depend on the shell
    // it was started from.
    qputenv("QT_MEDIA_BACKEND", Pyra::JovDefs::PlatformMediaBackend.toUtf8());
}

} // namespace VideoFixtures

#include "VideoFixtures.h"

#include "JovDefs.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace VideoFixtures {

bool makeClip(const QString &path, const Clip &clip)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QStringList arguments { QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
        QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
        QStringLiteral("testsrc=size=%1x%2:rate=%3").arg(clip.width).arg(clip.height).arg(clip.fps),
        QStringLiteral("-t"), QString::number(clip.durationMs / 1000.0, 'f', 3), QStringLiteral("-c:v"),
        QStringLiteral("libx264"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p") };
    if (clip.bt2020)
        arguments << QStringLiteral("-color_primaries") << QStringLiteral("bt2020") << QStringLiteral("-color_trc")
                  << QStringLiteral("bt2020-10") << QStringLiteral("-colorspace") << QStringLiteral("bt2020nc");
    arguments << path;
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0) {
        qWarning() << "ffmpeg failed for" << path << ffmpeg.readAll();
        return false;
    }
    return true;
}

void usePlatformMediaBackend()
{
    qputenv("QT_MEDIA_BACKEND", Pyra::JovDefs::PlatformMediaBackend.toUtf8());
}

} // namespace VideoFixtures

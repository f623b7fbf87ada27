/*
 * Checks the colour description and the rotation that JovCommon reads from video files, using real
 * clips made at run time. initTestCase needs the ffmpeg program and writes the colour clips into
 * m_dir; the colour rows then refer to them by path, and a failed setup keeps the other slots from
 * running. Those clips differ in container and in where the colour data and the index lie. The
 * rotation slot makes its own clip for each angle.
 */
#include "JovCommon.h"
#include "TestSupport.h"
#include "VideoFixtures.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using Pyra::JovCommon;

class TestJovCommonColour : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void colours_data();
    void colours();
    void rotation_data();
    void rotation();

private:
    bool makeClip(
        const QString &name, const QStringList &source, const QStringList &colour, const QStringList &output);

    // Lives as long as the test object, because later slots read the clips made in initTestCase;
    // its destructor deletes them.
    QTemporaryDir m_dir;
};

namespace {

const QStringList Bt709 = { "-color_primaries", "bt709", "-color_trc", "bt709", "-colorspace", "bt709" };
const QStringList Bt2020
    = { "-color_primaries", "bt2020", "-color_trc", "smpte2084", "-colorspace", "bt2020nc" };

using ColourMap = QMap<QString, QString>;

ColourMap colourMap(const QString &primaries, const QString &transfer, const QString &matrix)
{
    return { { "colour_primaries", primaries }, { "transfer_characteristics", transfer },
        { "matrix_coefficients", matrix } };
}

} // namespace

// The first entry of source must be the lavfi graph, since it directly follows -i; entries after
// it, such as -t 1, apply to the output. The suffix of name picks the container unless output
// brings its own -f.
bool TestJovCommonColour::makeClip(
    const QString &name, const QStringList &source, const QStringList &colour, const QStringList &output)
{
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList arguments
        = QStringList { "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i" } + source + colour
        + output + QStringList { m_dir.filePath(name) };
    ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
    // waitForFinished also returns false when ffmpeg cannot be started or runs longer than 60
    // seconds.
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitStatus() != QProcess::NormalExit
        || ffmpeg.exitCode() != 0) {
        qWarning() << "ffmpeg failed for" << name << ffmpeg.readAll();
        return false;
    }
    return true;
}

void TestJovCommonColour::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable("ffmpeg").isEmpty(), "ffmpeg is needed to make the clips");
    QVERIFY(m_dir.isValid());
    const QStringList small = { "testsrc=size=64x64:rate=5", "-t", "1" };
    const QStringList h264 = { "-c:v", "libx264", "-preset", "ultrafast" };
    // faststart moves the index to the front, so this clip is the counterpart to late_index.mov.
    QVERIFY(makeClip("bt709.mp4", small, Bt709, h264 + QStringList { "-movflags", "+faststart" }));
    QVERIFY(makeClip("bt2020.mkv", small, Bt2020, h264));
    QVERIFY(makeClip("late_index.mov", small, Bt2020, h264));
    // colour only in the MPEG-2 frames, which come before the index: after reading the index at
    // the end the reader has to go back to the frames
    QVERIFY(
        makeClip("frames_only.mp4", { "testsrc=size=160x120:rate=25,noise=alls=100:allf=t", "-t", "1" }, {},
            { "-c:v", "mpeg2video", "-q:v", "2", "-bsf:v",
                "mpeg2_metadata=colour_primaries=9:transfer_characteristics=16:matrix_coefficients=9" }));
    // a transport stream is recognised only after several blocks
    QVERIFY(makeClip("broadcast.mpg", small, Bt709, h264 + QStringList { "-f", "mpegts" }));
    QVERIFY(TestSupport::writeFile(m_dir.filePath("notes.mp4"), "not a video at all"));

    // Makes sure ffmpeg really produced the layout these cases depend on: mdat holds the media
    // data and moov is the index.
    for (const QString &name : { QStringLiteral("late_index.mov"), QStringLiteral("frames_only.mp4") }) {
        QFile clip(m_dir.filePath(name));
        QVERIFY(clip.open(QIODevice::ReadOnly));
        const QByteArray head = clip.read(256);
        QVERIFY2(head.contains("mdat") && !head.contains("moov"), "the index must come after the media data");
    }
    // The noise in the source keeps the clip above 262144 bytes, so one read of that size cannot
    // take in the whole file.
    QVERIFY(QFileInfo(m_dir.filePath("frames_only.mp4")).size() > 256 * 1024);
}

void TestJovCommonColour::colours_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<ColourMap>("expected");
    const ColourMap bt709 = colourMap("BT.709", "BT.709", "BT.709");
    const ColourMap bt2020 = colourMap("BT.2020", "PQ", "BT.2020 non-constant");
    QTest::newRow("mp4 BT.709") << m_dir.filePath("bt709.mp4") << bt709;
    QTest::newRow("mkv BT.2020") << m_dir.filePath("bt2020.mkv") << bt2020;
    QTest::newRow("index at the end") << m_dir.filePath("late_index.mov") << bt2020;
    // The codes 9, 16 and 9 written into the frames must come out as the same names as the options
    // in Bt2020.
    QTest::newRow("colour in frames before the index") << m_dir.filePath("frames_only.mp4") << bt2020;
    QTest::newRow("transport stream") << m_dir.filePath("broadcast.mpg") << bt709;
    QTest::newRow("file url") << QUrl::fromLocalFile(m_dir.filePath("bt709.mp4")).toString() << bt709;
    // When no colours can be read, all three keys are still present with empty values; an empty
    // map would not compare equal.
    QTest::newRow("not a video") << m_dir.filePath("notes.mp4") << colourMap("", "", "");
    QTest::newRow("missing file") << m_dir.filePath("missing.mp4") << colourMap("", "", "");
    QTest::newRow("empty path") << QString() << colourMap("", "", "");
}

void TestJovCommonColour::colours()
{
    QFETCH(QString, path);
    // The alias is needed here, as the comma in QMap<QString, QString> would split the macro's
    // arguments.
    QFETCH(ColourMap, expected);
    QCOMPARE(JovCommon::getVideoColorFormats(path), expected);
}

void TestJovCommonColour::rotation_data()
{
    QTest::addColumn<int>("degrees");
    for (int degrees : { 0, 90, 180, 270 })
        QTest::addRow("%d degrees", degrees) << degrees;
}

// The turn a clip's stream asks for, clockwise as it is to be shown.
void TestJovCommonColour::rotation()
{
    QFETCH(int, degrees);
    const QString path = m_dir.filePath(QStringLiteral("turned%1.mp4").arg(degrees));
    VideoFixtures::Clip clip { 400, 64, 48, 5 };
    clip.rotation = degrees;
    QVERIFY(VideoFixtures::makeClip(path, clip));
    QCOMPARE(JovCommon::getVideoRotation(path), degrees);
    // The same clip given as a file URL must yield the same angle as its plain path.
    QCOMPARE(JovCommon::getVideoRotation(QUrl::fromLocalFile(path).toString()), degrees);
}

QTEST_GUILESS_MAIN(TestJovCommonColour)
#include "tst_jovcommon_colour.moc"

// The real player with folders as real signs have them, watched from outside through grabs of the
// screen, its day log, its memory and its CPU time: a picture another program rewrites in place,
// damaged pictures by the hundred, damaged PDFs, truncated clips. Each case is a test of its own.
#include "JovConfig.h"
#include "PlayerProcess.h"
#include "PlayerWalk.h"
#include "TestSupport.h"
#include "VideoFixtures.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>
#include <QtTest>

using namespace Pyra;
using namespace PlayerProcess;
using namespace PlayerWalk;

namespace {

// Another program's feed: the file is rewritten in place every period, as camera snapshots and
// figures feeds are: opened with truncate, then a new picture written in pieces over 400 ms. A
// jittered period wavers by up to a tenth, as some feeds' do, so that the player's reads meet every
// moment of the writing; an exact one keeps to the millisecond, as a timer's does, so that a retry
// in step with it meets the same moment again and again. Runs on a thread of its own, so that the
// test's grabs do not hold it back.
class Feed : public QObject
{
public:
    static constexpr int Pieces = 8;
    static constexpr int PieceGapMs = 400 / Pieces;

    explicit Feed(const QString &path, int periodMs = 1500, bool jittered = true)
        : m_path(path)
        , m_periodMs(periodMs)
        , m_jittered(jittered)
    {
        // two noisy 800x600 pictures of about 1.4 MB, told apart by a band
        for (int version = 0; version < 2; ++version) {
            QImage picture(800, 600, QImage::Format_RGB32);
            QRandomGenerator random(version + 1);
            for (int y = 0; y < picture.height(); ++y) {
                auto *line = reinterpret_cast<quint32 *>(picture.scanLine(y));
                for (int x = 0; x < picture.width(); ++x)
                    line[x] = (y / 60) % 2 == version ? 0xff202020 : random.generate() | 0xff000000;
            }
            QBuffer buffer(&m_pictures[version]);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "PNG", 100);
        }
        moveToThread(&m_thread);
        connect(&m_thread, &QThread::started, this, [this] {
            m_clock.start();
            rewrite();
        });
    }
    ~Feed() override
    {
        QMetaObject::invokeMethod(this, [this] { m_stopped = true; m_file.close(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    // Writes the first picture whole, then starts rewriting it.
    bool start()
    {
        if (!TestSupport::writeFile(m_path, m_pictures[1]))
            return false;
        m_thread.start();
        return true;
    }
    [[nodiscard]] int rewrites() const { return m_rewrites.loadRelaxed(); }

private:
    void rewrite()
    {
        if (m_stopped)
            return;
        m_file.setFileName(m_path);
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        m_piece = 0;
        writePiece();
        if (!m_jittered) {
            // from the feed's own start, so that the period does not drift with the timers' delays
            m_next += m_periodMs;
            QTimer::singleShot(qMax(qint64(0), m_next - m_clock.elapsed()), Qt::PreciseTimer, this, [this] { rewrite(); });
            return;
        }
        QTimer::singleShot(m_periodMs - m_periodMs / 10 + int(m_random.bounded(m_periodMs / 5)), this, [this] { rewrite(); });
    }
    void writePiece()
    {
        if (m_stopped || !m_file.isOpen())
            return;
        const QByteArray &picture = m_pictures[m_rewrites.loadRelaxed() % 2];
        const qsizetype step = (picture.size() + Pieces - 1) / Pieces;
        m_file.write(picture.mid(m_piece * step, step));
        m_file.flush();
        if (++m_piece < Pieces) {
            QTimer::singleShot(PieceGapMs, Qt::PreciseTimer, this, [this] { writePiece(); });
            return;
        }
        m_file.close();
        m_rewrites.fetchAndAddRelaxed(1);
    }

    QString m_path;
    int m_periodMs;
    bool m_jittered;
    QElapsedTimer m_clock;
    qint64 m_next = 0;
    QByteArray m_pictures[2];
    QThread m_thread;
    QFile m_file;
    int m_piece = 0;
    bool m_stopped = false;
    QAtomicInt m_rewrites;
    QRandomGenerator m_random { 3 };
};

qint64 residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

// Failure lines of the day log that name the file.
int failureLines(const QString &name)
{
    int lines = 0;
    for (const QString &line : logLines(mainLog()))
        lines += line.contains(QLatin1String("An error occurred")) && line.contains(name) ? 1 : 0;
    return lines;
}

} // namespace

class TestPlayerFolder : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    Player m_player;

    ContentFolder m_content { m_dir };

    QString content(const QString &name = QString()) const { return m_content.path(name); }

    // Random bytes under picture names, as damaged copies and downloads leave them.
    bool writeDamagedPictures(int count)
    {
        QRandomGenerator random(11);
        for (int i = 0; i < count; ++i) {
            QByteArray bytes(3000, Qt::Uninitialized);
            random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
            const QString name = QStringLiteral("damaged-%1.%2").arg(i, 4, 10, QLatin1Char('0')).arg(i % 2 ? "jpg" : "png");
            if (!TestSupport::writeFile(content(name), bytes))
                return false;
        }
        return true;
    }

    // Lets the time pass with the event loop running (the feed writes meanwhile).
    static void letPass(qint64 ms)
    {
        QElapsedTimer clock;
        clock.start();
        QVERIFY(QTest::qWaitFor([&clock, ms] { return clock.elapsed() >= ms; }, int(ms) + 1000));
    }

private slots:
    void init() { QVERIFY(m_content.renew()); }

    void cleanup()
    {
        m_player.kill();
        showLogIfFailed();
    }

    // A picture rewritten in place every 1.5 s beside a good picture, 1 s an item, for 150 s: a
    // read that falls into a write is a passing fault, so the picture starts in every 40 s of the
    // run, and at most one failure line names it.
    void pictureRewrittenInPlaceStaysInTheRotation()
    {
        QVERIFY(PlayerWalk::writePicture(content(QStringLiteral("a-red.png")), Qt::red));
        Feed feed(content(QStringLiteral("b-cam.png")));
        QVERIFY(feed.start());
        QVERIFY(m_player.start(content(), 1000));
        QElapsedTimer run;
        run.start();
        letPass(150000);
        const QList<ContentStart> starts = contentStarts(mainLog());
        quint64 longest = 0;
        QDateTime last = starts.isEmpty() ? QDateTime() : starts.first().at;
        int feedStarts = 0;
        for (const ContentStart &start : starts) {
            if (start.name != QLatin1String("b-cam.png"))
                continue;
            longest = qMax(longest, quint64(last.secsTo(start.at)));
            last = start.at;
            ++feedStarts;
        }
        if (!starts.isEmpty())
            longest = qMax(longest, quint64(last.secsTo(starts.last().at)));
        qInfo("%d rewrites; the feed started %d times, at most %llu s apart; %d failure lines name it",
            feed.rewrites(), feedStarts, longest, failureLines(QStringLiteral("b-cam.png")));
        QVERIFY2(feedStarts > 0 && longest <= 40, qPrintable(contentStartPaths(mainLog()).join(' ')));
        QVERIFY(failureLines(QStringLiteral("b-cam.png")) <= 1);
        QVERIFY(m_player.quit());
    }

    // A picture rewritten in place with an exact period beside a good picture, 1 s an item, for
    // 150 s: whatever the period, the picture starts in every 15 s of the run (no retry falls into
    // step with the writer). Each period runs as a test of its own.
    void exactFeedStartsInEvery15s_data()
    {
        QTest::addColumn<int>("period");
        QTest::newRow("1.0s") << 1000;
        QTest::newRow("1.5s") << 1500;
        QTest::newRow("2.0s") << 2000;
        QTest::newRow("3.0s") << 3000;
    }

    void exactFeedStartsInEvery15s()
    {
        QFETCH(int, period);
        QVERIFY(PlayerWalk::writePicture(content(QStringLiteral("a-red.png")), Qt::red));
        Feed feed(content(QStringLiteral("b-cam.png")), period, false);
        QVERIFY(feed.start());
        QVERIFY(m_player.start(content(), 1000));
        letPass(150000);
        const QDateTime end = QDateTime::currentDateTime();
        const QList<ContentStart> starts = contentStarts(mainLog());
        QVERIFY(!starts.isEmpty());
        // from the first start of anything to the end of the run
        QDateTime last = starts.first().at;
        qint64 longest = 0;
        int feedStarts = 0;
        for (const ContentStart &start : starts) {
            if (start.name != QLatin1String("b-cam.png"))
                continue;
            longest = qMax(longest, last.secsTo(start.at));
            last = start.at;
            ++feedStarts;
        }
        longest = qMax(longest, last.secsTo(end));
        qInfo("%d rewrites every %d ms; the feed started %d times, at most %lld s apart; %d failure lines name it",
            feed.rewrites(), period, feedStarts, longest, failureLines(QStringLiteral("b-cam.png")));
        QVERIFY2(longest <= 15, qPrintable(contentStartPaths(mainLog()).join(' ')));
        QVERIFY(m_player.quit());
    }

    // Two pictures and a one-page PDF, 1.5 s an item, the player on one busy core: the page is
    // drawn well after its request has begun, and until it is, the picture before it stays. From
    // the first picture on, the screen is never black over thirty starts of the page.
    void pdfPageComesWithoutBlackOnABusyCore()
    {
        QVERIFY(PlayerWalk::writePicture(content(QStringLiteral("a-red.png")), Qt::red));
        QVERIFY(PlayerWalk::writePicture(content(QStringLiteral("b-green.png")), Qt::green));
        {
            // a page of the window's shape, all blue, drawn at the size of the screen
            QPdfWriter pdf(content(QStringLiteral("c-page.pdf")));
            pdf.setPageSize(QPageSize(QSizeF(400, 300), QPageSize::Point));
            pdf.setPageMargins(QMarginsF());
            QPainter painter(&pdf);
            painter.fillRect(painter.window(), Qt::blue);
        }
        BusyCore busyCore;
        QVERIFY(busyCore.start());
        QVERIFY(m_player.start(content(), 1500, {}, busyCore.wrapper()));
        QStringList seen;
        int black = 0;
        int looks = 0;
        QElapsedTimer clock;
        clock.start();
        const QString page = QStringLiteral("c-page.pdf; Page: 0");
        while (starts(page) < 30 && clock.elapsed() < 240000) {
            const QString label = screenLabel();
            if (seen.isEmpty() ? label == QLatin1String("red") || label == QLatin1String("green") : seen.last() != label)
                seen << label;
            if (!seen.isEmpty()) {
                ++looks;
                black += label == QLatin1String("black") ? 1 : 0;
            }
            QTest::qWait(20);
        }
        qInfo("%d looks over %lld ms, %d black; the page started %d times; seen: %s", looks, clock.elapsed(), black,
            starts(page), qPrintable(seen.join(' ')));
        QVERIFY(starts(page) >= 30);
        QVERIFY(seen.contains(QLatin1String("blue")));
        QCOMPARE(black, 0);
        busyCore.stop();
        QVERIFY(m_player.quit());
    }

    // 50 damaged PDFs beside a picture, 2 s an item: a damaged document is read once, so memory
    // grows at most 15 MB from the first minute to the fourth, and the player uses at most 8 % of
    // a core.
    void damagedPdfsCostNoMemory()
    {
        QVERIFY(PlayerWalk::writePicture(content(QStringLiteral("picture.png")), Qt::red));
        QRandomGenerator random(5);
        for (int i = 0; i < 50; ++i) {
            QByteArray garbage(2000, Qt::Uninitialized);
            random.fillRange(reinterpret_cast<quint32 *>(garbage.data()), garbage.size() / 4);
            // half of them with something like an object, which the PDF engine has to look at
            const QByteArray head = i % 2 ? QByteArray("%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\n") : QByteArray("%PDF-1.4\n");
            QVERIFY(TestSupport::writeFile(content(QStringLiteral("damaged-%1.pdf").arg(i, 2, 10, QLatin1Char('0'))), head + garbage));
        }
        QVERIFY(m_player.start(content(), 2000));
        const qint64 pid = m_player.processId();
        letPass(60000);
        const qint64 residentBefore = residentKiB(pid);
        const qint64 cpuBefore = cpuMs(pid);
        QElapsedTimer window;
        window.start();
        letPass(180000);
        const qint64 grown = residentKiB(pid) - residentBefore;
        const double core = 100.0 * double(cpuMs(pid) - cpuBefore) / double(window.elapsed());
        qInfo("from minute 1 to 4: resident memory %+lld KiB, %.1f %% of a core; the picture started %d times",
            grown, core, starts(QStringLiteral("picture.png")));
        QVERIFY2(grown <= 15 * 1024, qPrintable(QString::number(grown)));
        QVERIFY2(core <= 8.0, qPrintable(QString::number(core)));
        QVERIFY(starts(QStringLiteral("picture.png")) >= 60);
        QVERIFY(m_player.quit());
    }

    // 300 damaged pictures beside a red and a green one, 2 s an item, for 250 s: the damaged ones
    // never take the screen (no black between the good ones), each good picture keeps its 2 s
    // (+-0.5 s), and the player uses at most 10 % of a core.
    void damagedPicturesNeverTakeTheScreen()
    {
        QVERIFY(PlayerWalk::writePicture(content(QStringLiteral("a-red.png")), Qt::red));
        QVERIFY(writeDamagedPictures(300));
        QVERIFY(PlayerWalk::writePicture(content(QStringLiteral("zz-green.png")), Qt::green));
        QVERIFY(m_player.start(content(), 2000));
        const qint64 pid = m_player.processId();
        const qint64 cpuBefore = cpuMs(pid);
        QElapsedTimer run;
        run.start();
        // what the screen shows, from the first good picture on, at each change: the label, when it
        // was seen and when the look before was taken (a busy machine may hold the looks back, so
        // the change came somewhere between the two)
        struct Change
        {
            QString label;
            qint64 seen = 0;
            qint64 lookBefore = 0;
        };
        QList<Change> changes;
        qint64 lookBefore = 0;
        while (run.elapsed() < 250000) {
            const QString label = screenLabel();
            const qint64 at = run.elapsed();
            const bool good = label == QLatin1String("red") || label == QLatin1String("green");
            if ((changes.isEmpty() && good) || (!changes.isEmpty() && changes.last().label != label && label != QLatin1String("mixed")))
                changes << Change { label, at, lookBefore };
            lookBefore = at;
            QTest::qWait(20);
        }
        const double core = 100.0 * double(cpuMs(pid) - cpuBefore) / double(run.elapsed());
        QStringList seen;
        // a showing is too short or too long only where the looks around its two changes prove it:
        // shortest is the least of the longest each may have lasted, longest the most of the least
        qint64 shortest = std::numeric_limits<qint64>::max();
        qint64 longest = 0;
        for (qsizetype i = 0; i < changes.size(); ++i) {
            seen << QStringLiteral("%1@%2").arg(changes.at(i).label).arg(changes.at(i).seen);
            // the first and the last showing are cut by the watch
            if (i == 0 || i + 1 == changes.size())
                continue;
            shortest = qMin(shortest, changes.at(i + 1).seen - changes.at(i).lookBefore);
            longest = qMax(longest, changes.at(i + 1).lookBefore - changes.at(i).seen);
        }
        qInfo("%lld changes, each good picture shown %lld to %lld ms; %.1f %% of a core", qlonglong(changes.size()),
            shortest, longest, core);
        QVERIFY2(changes.size() > 100, qPrintable(seen.join(' ')));
        for (const Change &change : std::as_const(changes))
            QVERIFY2(change.label == QLatin1String("red") || change.label == QLatin1String("green"), qPrintable(seen.join(' ')));
        QVERIFY2(shortest >= 1500 && longest <= 2500, qPrintable(seen.join(' ')));
        QVERIFY2(core <= 10.0, qPrintable(QString::number(core)));
        QVERIFY(m_player.quit());
    }

    // 200 truncated clips beside a picture, 2 s an item, for 180 s: the picture starts at least half
    // as often as it would alone (so at least half as often as beside 200 damaged pictures), and no
    // line says a clip that never started plays again.
    void truncatedClipsDoNotStarveThePicture()
    {
        const QString whole = m_dir.filePath(QStringLiteral("whole.mp4"));
        QVERIFY(VideoFixtures::makeClip(whole, { 3000, 320, 240, 25, false }));
        QFile clip(whole);
        QVERIFY(clip.open(QIODevice::ReadOnly));
        const QByteArray cut = clip.read(6000);
        for (int i = 0; i < 200; ++i)
            QVERIFY(TestSupport::writeFile(content(QStringLiteral("truncated-%1.mp4").arg(i, 3, 10, QLatin1Char('0'))), cut));
        QVERIFY(PlayerWalk::writePicture(content(QStringLiteral("picture.png")), Qt::red));
        QVERIFY(m_player.start(content(), 2000));
        const qint64 runMs = 180000;
        letPass(runMs);
        const int pictureStarts = starts(QStringLiteral("picture.png"));
        QStringList playsAgain;
        for (const QString &line : logLines(mainLog())) {
            if (line.contains(QLatin1String("plays again")) && line.contains(QLatin1String("truncated-")))
                playsAgain << line;
        }
        qInfo("the picture started %d times in %lld s; %d failure lines", pictureStarts, runMs / 1000,
            int(logLines(mainLog()).filter(QStringLiteral("An error occurred")).size()));
        QVERIFY2(pictureStarts >= runMs / 2000 / 2, qPrintable(QString::number(pictureStarts)));
        QVERIFY2(playsAgain.isEmpty(), qPrintable(playsAgain.join('\n')));
        QVERIFY(contentStartPaths(mainLog()).filter(QStringLiteral("truncated-")).isEmpty());
        QVERIFY(m_player.quit());
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestPlayerFolder test;
    return PlayerWalk::exec(&test, argc, argv);
}

#include "tst_player_folder.moc"

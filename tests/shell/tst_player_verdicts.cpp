// What the player knows of a file or folder, seen from outside on the real player run as an
// ordinary user: a damaged PDF replaced through its live update, a PDF with bytes before its
// header, a link whose target comes later, a PDF rewritten in place with more pages, a folder whose
// times never change, and a large PDF copied in while pictures play.
#include "JovConfig.h"
#include "PdfFixtures.h"
#include "PlayerProcess.h"
#include "PlayerWalk.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QtTest>

using namespace Pyra;
using namespace PlayerProcess;
using namespace PlayerWalk;

namespace {

// A PDF page's name in the start lines.
QString page(const QString &name, int number)
{
    return QStringLiteral("%1; Page: %2").arg(name).arg(number);
}

QByteArray pdfBytes(int pages)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("made.pdf"));
    if (!PdfFixtures::writePdf(file, pages))
        return {};
    QFile made(file);
    return made.open(QIODevice::ReadOnly) ? made.readAll() : QByteArray();
}

// A 1-page document whose first object is a stream of filler bytes, so that a part of it holds no page.
QByteArray largePdf(qsizetype fillerBytes)
{
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    auto addObject = [&](const QByteArray &body) {
        offsets << pdf.size();
        pdf += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    addObject("<< /Length " + QByteArray::number(fillerBytes) + " >>\nstream\n" + QByteArray(fillerBytes, 'x')
        + "\nendstream");
    addObject("<< /Type /Catalog /Pages 3 0 R >>");
    addObject("<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    addObject("<< /Type /Page /Parent 3 0 R /MediaBox [0 0 320 240] >>");
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) + " /Root 2 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace

class TestPlayerVerdicts : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    Player m_player;
    ContentFolder m_content { m_dir };

    QString content(const QString &name = QString()) const { return m_content.path(name); }


    // Starts of the file's every page.
    static int startsOfAnyPage(const QString &name)
    {
        return int(contentStartPaths(mainLog()).filter(QRegularExpression(
            QStringLiteral("^%1(; Page: \\d+)?$").arg(QRegularExpression::escape(name)))).size());
    }

    // Puts the bytes in place in one rename, as a finished copy arrives.
    bool putInPlace(const QString &path, const QByteArray &bytes)
    {
        const QString staged = m_dir.filePath(QStringLiteral("staged"));
        QFile::remove(staged);
        return TestSupport::writeFile(staged, bytes) && QFile::rename(staged, path);
    }

    void writePicture(const QString &name, const QColor &colour)
    {
        QVERIFY(PlayerWalk::writePicture(content(name), colour));
    }

    void startPlayer(qint64 duration, bool onlyFirstPages = false, const QStringList &wrapper = {})
    {
        QVERIFY(m_player.start(content(), duration,
            [onlyFirstPages](JovConfig &config) { config.setPdfOnlyFirstPage(onlyFirstPages); }, wrapper));
    }

    static bool waitForStarts(const QStringList &names, int count, int ms)
    {
        return QTest::qWaitFor(
            [&names, count] {
                for (const QString &name : names) {
                    if (starts(name) < count)
                        return false;
                }
                return true;
            },
            ms);
    }

private slots:
    void init() { QVERIFY(m_content.renew()); }

    void cleanup()
    {
        m_player.kill();
        showLogIfFailed();
    }

    void damagedPdfReplacedByItsLiveUpdate_data()
    {
        QTest::addColumn<bool>("onlyFirstPages");
        QTest::newRow("first pages only") << true;
        QTest::newRow("all pages") << false;
    }

    // A damaged PDF, once its failure is logged, replaced by a good 3-page one through its
    // live-update file: it plays within 30 s, every page when all pages are shown.
    void damagedPdfReplacedByItsLiveUpdate()
    {
        QFETCH(bool, onlyFirstPages);
        const QString pdf = QStringLiteral("m.pdf");
        writePicture(QStringLiteral("a-red.png"), Qt::red);
        QVERIFY(TestSupport::writeFile(content(pdf), QByteArray("%PDF-1.4\n") + QByteArray(4000, '#')));
        startPlayer(1000, onlyFirstPages);
        QVERIFY2(QTest::qWaitFor([&pdf] { return !linesAbout(pdf).isEmpty(); }, 30000),
            qPrintable(logLines(mainLog()).join('\n')));

        QVERIFY(putInPlace(content(pdf + QStringLiteral("._qxu")), pdfBytes(3)));
        QElapsedTimer clock;
        clock.start();
        const QStringList pages = onlyFirstPages ? QStringList { page(pdf, 0) }
                                                 : QStringList { page(pdf, 0), page(pdf, 1), page(pdf, 2) };
        QVERIFY2(waitForStarts(pages, 1, 30000), qPrintable(contentStartPaths(mainLog()).join(' ')));
        qInfo("the PDF replaced through its live update plays after %lld ms", clock.elapsed());
        QVERIFY(!QFile::exists(content(pdf + QStringLiteral("._qxu"))));
        QVERIFY(m_player.quit());
    }

    // Valid PDFs with a byte-order mark or CR LF before their header play, every page.
    void pdfWithBytesBeforeItsHeader()
    {
        const QByteArray document = pdfBytes(2);
        QVERIFY(!document.isEmpty());
        writePicture(QStringLiteral("a-red.png"), Qt::red);
        QVERIFY(TestSupport::writeFile(content(QStringLiteral("b-bom.pdf")), QByteArray("\xEF\xBB\xBF") + document));
        QVERIFY(TestSupport::writeFile(content(QStringLiteral("c-crlf.pdf")), QByteArray("\r\n") + document));
        startPlayer(1000);
        QVERIFY2(waitForStarts({ page(QStringLiteral("b-bom.pdf"), 0), page(QStringLiteral("b-bom.pdf"), 1),
                                   page(QStringLiteral("c-crlf.pdf"), 0), page(QStringLiteral("c-crlf.pdf"), 1) },
                     1, 30000),
            qPrintable(contentStartPaths(mainLog()).join(' ')));
        QVERIFY(m_player.quit());
    }

    // A link in the folder whose target appears later, as a share mounted after the player
    // started: the picture starts within 20 s, though the folder itself does not change.
    void pictureBehindALinkWhoseTargetComesLater()
    {
        writePicture(QStringLiteral("a-red.png"), Qt::red);
        writePicture(QStringLiteral("b-green.png"), Qt::green);
        const QString share = m_dir.filePath(QStringLiteral("share"));
        QVERIFY(QDir(share).removeRecursively() && QDir().mkpath(share));
        const QString target = share + QStringLiteral("/blue.png");
        QVERIFY(QFile::link(target, content(QStringLiteral("c-linked.png"))));
        startPlayer(1000);
        QVERIFY(waitForStarts({ QStringLiteral("a-red.png"), QStringLiteral("b-green.png") }, 2, 60000));

        QVERIFY(PlayerWalk::writePicture(m_dir.filePath(QStringLiteral("blue.png")), Qt::blue));
        QVERIFY(QFile::rename(m_dir.filePath(QStringLiteral("blue.png")), target));
        QElapsedTimer clock;
        clock.start();
        QVERIFY2(waitForStarts({ QStringLiteral("c-linked.png") }, 1, 20000),
            qPrintable(contentStartPaths(mainLog()).join(' ')));
        qInfo("the picture behind the link starts %lld ms after its target came", clock.elapsed());
        QVERIFY(m_player.quit());
    }

    // A 1-page PDF rewritten in place as a 4-page one (the folder unchanged): every page starts
    // within 30 s.
    void pdfRewrittenInPlaceShowsEveryPage()
    {
        const QString pdf = QStringLiteral("m.pdf");
        writePicture(QStringLiteral("a-red.png"), Qt::red);
        QVERIFY(TestSupport::writeFile(content(pdf), pdfBytes(1)));
        startPlayer(1000);
        QVERIFY(waitForStarts({ page(pdf, 0) }, 2, 60000));

        const QByteArray four = pdfBytes(4);
        QFile file(content(pdf));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(four), four.size());
        file.close();
        QElapsedTimer clock;
        clock.start();
        QVERIFY2(waitForStarts({ page(pdf, 1), page(pdf, 2), page(pdf, 3) }, 1, 30000),
            qPrintable(contentStartPaths(mainLog()).join(' ')));
        qInfo("every page of the rewritten PDF started within %lld ms", clock.elapsed());
        QVERIFY(m_player.quit());
    }

    // A folder whose times never change, as the root of a FAT share reads: a file added starts
    // within 30 s, and a file removed is not tried again.
    void folderWhoseTimesNeverChange()
    {
        const QList<QColor> colours { Qt::red, Qt::green, Qt::blue };
        QStringList names;
        for (int i = 0; i < 10; ++i) {
            names << QStringLiteral("p%1.png").arg(i, 2, 10, QLatin1Char('0'));
            writePicture(names.last(), colours.at(i % colours.size()));
        }
        const QString folder = content();
        const QStringList wrapper { QStringLiteral("env"),
            QStringLiteral("LD_PRELOAD=%1").arg(QStringLiteral(VISTRELA_STILL_FOLDER_LIBRARY)),
            QStringLiteral("VISTRELA_STILL_FOLDER=%1").arg(folder) };
        startPlayer(1000, false, wrapper);
        QVERIFY(waitForStarts(names, 1, 60000));

        const QString added = QStringLiteral("p10-new.png");
        QVERIFY(PlayerWalk::writePicture(m_dir.filePath(added), Qt::blue));
        QVERIFY(QFile::rename(m_dir.filePath(added), content(added)));
        QElapsedTimer clock;
        clock.start();
        QVERIFY2(waitForStarts({ added }, 1, 30000), qPrintable(contentStartPaths(mainLog()).join(' ')));
        qInfo("the file added starts after %lld ms", clock.elapsed());

        // removed just after its start, it is not on its way to the screen
        const QString removed = names.at(3);
        const int before = starts(removed);
        QVERIFY(QTest::qWaitFor([&] { return starts(removed) > before; }, 60000));
        QVERIFY(QFile::remove(content(removed)));
        const int startsOfRemoved = starts(removed);
        names.removeAt(3);
        const int later = starts(names.first()) + 2;
        QVERIFY(waitForStarts(names, later, 90000));
        QCOMPARE(starts(removed), startsOfRemoved);
        QVERIFY2(linesAbout(removed).isEmpty(), qPrintable(linesAbout(removed).join('\n')));
        QVERIFY(m_player.quit());
    }

    // A 200 MB PDF copied in, a megabyte at a time over 30 s, beside two pictures at 1 s: the
    // pictures go on starting, never more than 3 s apart, and the PDF plays once it is whole.
    void largePdfCopiedInHoldsNothing()
    {
        writePicture(QStringLiteral("a-red.png"), Qt::red);
        writePicture(QStringLiteral("b-green.png"), Qt::green);
        const QByteArray pdf = largePdf(200 * 1024 * 1024);
        startPlayer(1000);
        QVERIFY(waitForStarts({ QStringLiteral("a-red.png"), QStringLiteral("b-green.png") }, 2, 60000));

        QFile to(content(QStringLiteral("c-large.pdf")));
        QVERIFY(to.open(QIODevice::WriteOnly));
        constexpr qsizetype Piece = 1024 * 1024;
        const qsizetype pieces = (pdf.size() + Piece - 1) / Piece;
        QElapsedTimer copying;
        copying.start();
        QElapsedTimer sinceStart;
        sinceStart.start();
        int seen = int(contentStartPaths(mainLog()).size());
        qint64 longest = 0;
        const auto look = [&] {
            const int now = int(contentStartPaths(mainLog()).size());
            longest = qMax(longest, sinceStart.elapsed());
            if (now != seen) {
                seen = now;
                sinceStart.restart();
            }
        };
        for (qsizetype i = 0; i < pieces; ++i) {
            QVERIFY(to.write(pdf.mid(i * Piece, Piece)) > 0);
            QVERIFY(to.flush());
            // the whole copy takes about 30 s
            const qint64 due = (i + 1) * 30000 / pieces;
            while (copying.elapsed() < due) {
                QTest::qWait(50);
                look();
            }
        }
        to.close();
        QElapsedTimer after;
        after.start();
        while (after.elapsed() < 5000) {
            QTest::qWait(50);
            look();
        }
        qInfo("longest stretch without a start while the PDF was copied in: %lld ms", longest);
        QVERIFY2(longest <= 3000, qPrintable(contentStartPaths(mainLog()).join(' ')));
        QVERIFY2(waitForStarts({ page(QStringLiteral("c-large.pdf"), 0) }, 1, 30000),
            qPrintable(contentStartPaths(mainLog()).join(' ')));
        QVERIFY(m_player.quit());
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestPlayerVerdicts test;
    return PlayerWalk::exec(&test, argc, argv);
}

#include "tst_player_verdicts.moc"

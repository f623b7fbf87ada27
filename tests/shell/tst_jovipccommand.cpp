/*
 * Pins the text and byte format of the IPC messages. A message is an id in round brackets, a
 * command in square brackets and a free parameter; createFrame() wraps it for the socket,
 * readFrame() takes it out again and parse() splits it. The rect, point, size and bool converters
 * handle the parameter and each have a fixed result for bad input. Expected values are written out
 * literally, so a change that would break communication with an older peer fails here.
 */
#include "JovIpcCommand.h"

#include <QBuffer>
#include <QDataStream>
#include <QtTest>

#include <climits>

using namespace Pyra;
using Cmd = JovIpcCommand;

class TestJovIpcCommand : public QObject
{
    Q_OBJECT
private slots:
    void lists();
    void commandText();
    void quitFrame();
    void parse_data();
    void parse();
    void rect_data();
    void rect();
    void point_data();
    void point();
    void size_data();
    void size();
    void boolFromString_data();
    void boolFromString();
    void readFrameRoundTrip();
    void readFramePrefixes();
    void readFrameRefused_data();
    void readFrameRefused();
};

void TestJovIpcCommand::lists()
{
    // The comparison covers the order of the names too, so moving an entry within a list fails as
    // well.
    QCOMPARE(Cmd::commands(),
             QStringList({ "GET_AUTOSTART", "GET_DATADIR", "GET_NAME", "GET_PLAYINGSTATUS", "GET_RECT", "START", "STOP",
                           "PAUSE", "QUIT", "RELOAD", "SET_AUTOSTART", "MOVE_TO_SCREEN", "SET_DATADIR", "SET_NAME",
                           "SET_POS", "SET_RECT", "SET_SIZE" }));
    QCOMPARE(Cmd::responses(),
             QStringList({ "RES_AUTOSTART", "RES_DATADIR", "RES_NAME", "RES_PAUSE", "RES_POS", "RES_QUIT",
                           "RES_MOVE_TO_SCREEN", "RES_RECT", "RES_RELOAD", "RES_SIZE", "RES_START", "RES_STOP" }));
    QCOMPARE(Cmd::returns(),
             QStringList({ "RET_AUTOSTART", "RET_DATADIR", "RET_NAME", "RET_PLAYINGSTATUS", "RET_RECT" }));
    QCOMPARE(Cmd::parameters(), QStringList({ "ACT", "Error", "false", "REJ", "true" }));
    QCOMPARE(Cmd::instance(), Cmd::instance());
    // A constant need not be in the lists: UNDEFINED, SET_WINDOWPINNING and RET_WINDOWSTATE are
    // missing from those above, while RES_MOVE_TO_SCREEN is included.
    QCOMPARE(Cmd::Cmd_Undefined, QString("UNDEFINED"));
    QCOMPARE(Cmd::Cmd_SetWindowPinning, QString("SET_WINDOWPINNING"));
    QCOMPARE(Cmd::Res_MoveToScreen, QString("RES_MOVE_TO_SCREEN"));
    QCOMPARE(Cmd::Ret_WindowState, QString("RET_WINDOWSTATE"));
}

void TestJovIpcCommand::commandText()
{
    const QString text = Cmd::createCommandText({ "WID000000001", "SET_RECT", "10,20,640,480" });
    QCOMPARE(text, QString("(WID000000001)[SET_RECT]10,20,640,480"));
    // 14 bytes for the id with its brackets, 10 for the command with its brackets and 13 for the
    // value.
    QCOMPARE(text.toUtf8().size(), 37);
    const QByteArray frame = Cmd::createFrame(text);
    // The 37 text bytes get a 4-byte length in front, making 41, or 0x29. The 8-byte count holds
    // that 41 and does not include itself.
    QCOMPARE(frame.size(), 8 + 41);
    QCOMPARE(frame.left(8), QByteArray::fromHex("0000000000000029"));
    // "%" sequences inside a value are not expanded again
    QCOMPARE(Cmd::createCommandText({ "%2", "%3", "%1" }), QString("(%2)[%3]%1"));
}

void TestJovIpcCommand::quitFrame()
{
    const QByteArray frame = Cmd::createFrame(Cmd::createCommandText({ "WID000000001", "QUIT", "" }));
    QCOMPARE(frame.size(), 32);
    // The whole frame byte by byte: the text has 20 bytes (0x14), with its length field 24 (0x18),
    // and with the count 32. Both numbers are big-endian.
    QCOMPARE(frame, QByteArray::fromHex("0000000000000018") + QByteArray::fromHex("00000014")
                 + QByteArray("(WID000000001)[QUIT]"));
}

void TestJovIpcCommand::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("parameter");
    QTest::newRow("reply") << "(WID000000012)[RES_RECT]ACT" << "WID000000012" << "RES_RECT" << "ACT";
    // Text before the opening bracket and between the two pairs is dropped, but everything after
    // the command's closing bracket belongs to the parameter.
    QTest::newRow("noise") << "x(a)b[c]d(e)" << "a" << "c" << "d(e)";
    // The command is looked for only after a closing round bracket, so without one even a
    // well-formed command is lost.
    QTest::newRow("no id pair") << "[QUIT]" << "" << "" << "";
    // An id that is never closed runs to the end of the text.
    QTest::newRow("open id") << "(abc" << "abc" << "" << "";
    QTest::newRow("no parameter") << "(WID000000001)[QUIT]" << "WID000000001" << "QUIT" << "";
    // The text itself holds one backslash, which makes the next bracket an ordinary character. The
    // row below shows that a doubled backslash yields one, in the parameter too.
    QTest::newRow("escaped close") << "(a\\)b)[c]" << "a)b" << "c" << "";
    QTest::newRow("double backslash") << "(a)[b]x\\\\y" << "a" << "b" << "x\\y";
    // Inside the id a second opening round bracket is dropped, while square brackets are kept.
    // Inside the command round brackets are kept in turn.
    QTest::newRow("brackets in id") << "(a(b[c])[d(e)]f" << "ab[c]" << "d(e)" << "f";
    // A closing bracket ends the id even if none was opened, which leaves the id empty and lets
    // the command be found.
    QTest::newRow("close first") << ")[c]p" << "" << "c" << "p";
    QTest::newRow("plain") << "hello" << "" << "" << "";
    QTest::newRow("empty") << "" << "" << "" << "";
    QTest::newRow("parameter delimiters") << "(i)[c](x)[y]" << "i" << "c" << "(x)[y]";
}

void TestJovIpcCommand::parse()
{
    QFETCH(QString, text);
    const Cmd::Info info = Cmd::parse(text);
    QTEST(info.id, "id");
    QTEST(info.command, "command");
    QTEST(info.parameter, "parameter");
}

void TestJovIpcCommand::rect_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("back");
    QTest::newRow("plain") << "10,20,640,480" << QRect(10, 20, 640, 480) << "10,20,640,480";
    QTest::newRow("three parts") << "1,2,3" << QRect() << "0,0,0,0";
    // Empty parts are skipped before counting, so four numbers remain. Parts beyond the fourth are
    // ignored, as the next row shows.
    QTest::newRow("empty part") << "1,,2,3,4" << QRect(1, 2, 3, 4) << "1,2,3,4";
    QTest::newRow("five parts") << "1,2,3,4,5" << QRect(1, 2, 3, 4) << "1,2,3,4";
    QTest::newRow("not a number") << "1,2,x,4" << QRect() << "0,0,0,0";
    // 4294967296 is 2^32; cut down to 32 bits it would pass as a height of 0, so it has to be
    // refused instead.
    QTest::newRow("too large") << "1,2,3,4294967296" << QRect() << "0,0,0,0";
    QTest::newRow("negative") << "-10,-20,5,6" << QRect(-10, -20, 5, 6) << "-10,-20,5,6";
    // QRect stores its right edge as x + width - 1. Here that is -2147483648 + 2147483647 - 1 =
    // -2, which fits, so the extreme values are accepted.
    QTest::newRow("widest at the left end") << "-2147483648,-2147483648,2147483647,2147483647"
                                           << QRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX)
                                           << "-2147483648,-2147483648,2147483647,2147483647";
    // 2 + 2147483647 - 1 = 2147483648, one above the largest int. The text is refused although
    // each number fits on its own.
    QTest::newRow("right edge beyond 32 bits") << "2,0,2147483647,5" << QRect() << "0,0,0,0";
    QTest::newRow("bottom edge beyond 32 bits") << "0,2,5,2147483647" << QRect() << "0,0,0,0";
    // -2147483648 + 0 - 1 falls one below the smallest int. The next row reaches the same value
    // through the width.
    QTest::newRow("edge below 32 bits") << "-2147483648,0,0,5" << QRect() << "0,0,0,0";
    QTest::newRow("width of the lowest int") << "0,0,-2147483648,5" << QRect() << "0,0,0,0";
}

void TestJovIpcCommand::rect()
{
    QFETCH(QString, text);
    QFETCH(QRect, rect);
    QCOMPARE(Cmd::rectFromString(text), rect);
    QCOMPARE(Cmd::rectFromString(text).isNull(), rect.isNull());
    // A refused text turns into the null rectangle, which is written as four zeros and not as the
    // original text.
    QTEST(Cmd::rectToString(Cmd::rectFromString(text)), "back");
}

void TestJovIpcCommand::point_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("point");
    QTest::newRow("letters") << "abc" << QPoint(0, 0);
    // A failed point is (0, 0), the same as a valid origin, so callers cannot tell the two apart
    // from the result.
    QTest::newRow("one part") << "5" << QPoint(0, 0);
    QTest::newRow("negative") << "-100,200" << QPoint(-100, 200);
    QTest::newRow("extra") << "1,2,3" << QPoint(1, 2);
}

void TestJovIpcCommand::point()
{
    QFETCH(QString, text);
    QFETCH(QPoint, point);
    QCOMPARE(Cmd::pointFromString(text), point);
    // The round trip starts from the expected point, because a refused text could not be restored.
    QCOMPARE(Cmd::pointFromString(Cmd::pointToString(point)), point);
}

void TestJovIpcCommand::size_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("size");
    // Failure gives the invalid size (-1, -1), which differs from a parsed \"0,0\" in the next
    // row.
    QTest::newRow("empty") << "" << QSize(-1, -1);
    QTest::newRow("zero") << "0,0" << QSize(0, 0);
    QTest::newRow("plain") << "640,480" << QSize(640, 480);
    // One bad half discards both numbers; the valid 640 is not kept.
    QTest::newRow("half") << "640,x" << QSize(-1, -1);
}

void TestJovIpcCommand::size()
{
    QFETCH(QString, text);
    QFETCH(QSize, size);
    QCOMPARE(Cmd::sizeFromString(text), size);
    QCOMPARE(Cmd::sizeFromString(Cmd::sizeToString(size)), size);
}

void TestJovIpcCommand::boolFromString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("value");
    // Only \"true\" in whatever case and \"1\" count as true. Other words give false, and blanks
    // are not trimmed, as the last row shows.
    QTest::newRow("TRUE") << "TRUE" << true;
    QTest::newRow("True") << "True" << true;
    QTest::newRow("1") << "1" << true;
    QTest::newRow("yes") << "yes" << false;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("leading blank") << " true" << false;
}

void TestJovIpcCommand::boolFromString()
{
    QFETCH(QString, text);
    QTEST(Cmd::boolFromString(text), "value");
    QCOMPARE(Cmd::boolToString(true), QString("true"));
    QCOMPARE(Cmd::boolToString(false), QString("false"));
}

void TestJovIpcCommand::readFrameRoundTrip()
{
    // The last character takes three bytes in UTF-8, so a length counted in characters instead of
    // bytes would cut the text short.
    const QString text = QString::fromUtf8("(WID000000012)[RET_NAME]Fenster \xe7\xaa\x93");
    // Two frames stand back to back, so the first read must consume exactly its own bytes for the
    // second to succeed.
    QByteArray bytes = Cmd::createFrame(text) + Cmd::createFrame("second");
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QString read;
    QCOMPARE(Cmd::readFrame(&buffer, &read), Cmd::Frame_Complete);
    QCOMPARE(read, text);
    QCOMPARE(Cmd::readFrame(&buffer, &read), Cmd::Frame_Complete);
    QCOMPARE(read, QString("second"));
    QCOMPARE(Cmd::readFrame(&buffer, &read), Cmd::Frame_Incomplete);

    // a null byte array stands for an empty text
    QByteArray null;
    QDataStream out(&null, QIODevice::WriteOnly);
    out.setVersion(19);
    // QDataStream writes a null byte array as the length 0xffffffff with no data after it, so the
    // count covers just those 4 bytes.
    out << qint64(4) << QByteArray();
    QBuffer nullBuffer(&null);
    QVERIFY(nullBuffer.open(QIODevice::ReadOnly));
    // A value left from before shows that readFrame() really overwrites the text with an empty
    // one.
    read = "x";
    QCOMPARE(Cmd::readFrame(&nullBuffer, &read), Cmd::Frame_Complete);
    QVERIFY(read.isEmpty());
}

void TestJovIpcCommand::readFramePrefixes()
{
    const QByteArray frame = Cmd::createFrame("(WID000000001)[QUIT]");
    // Covers each cut from 0 to 31 bytes of the 32-byte frame, including those inside the count
    // and the length.
    for (int n = 0; n < frame.size(); ++n) {
        QByteArray part = frame.left(n);
        QBuffer buffer(&part);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QString read;
        QCOMPARE(Cmd::readFrame(&buffer, &read), Cmd::Frame_Incomplete);
        // The position has to be back at the start, since a caller such as a readyRead handler
        // reads the same frame again once more bytes arrive.
        QCOMPARE(buffer.pos(), 0);
    }
}

void TestJovIpcCommand::readFrameRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("huge count") << QByteArray::fromHex("7fffffffffffffff00000001") + "x";
    // The count is signed, so these eight bytes mean -1.
    QTest::newRow("negative count") << QByteArray::fromHex("ffffffffffffffff00000001") + "x";
    // A count of 2 cannot even hold the 4-byte length that every frame contains.
    QTest::newRow("count below prefix") << QByteArray::fromHex("000000000000000200000000");
    // The count of 16 leaves 12 bytes for text, far fewer than the length claims. The value also
    // differs from 0xffffffff, which marks a null array.
    QTest::newRow("huge length") << QByteArray::fromHex("0000000000000010fffffff0") + "abcd";
}

void TestJovIpcCommand::readFrameRefused()
{
    QFETCH(QByteArray, bytes);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QString read;
    QString error;
    // Three of the rows hold fewer bytes than a plausible reader would wait for, yet the answer
    // must be Invalid and not Incomplete; otherwise a caller would go on waiting for data that
    // never comes.
    QCOMPARE(Cmd::readFrame(&buffer, &read, &error), Cmd::Frame_Invalid);
    QVERIFY(!error.isEmpty());
    QVERIFY(read.isEmpty());
}

QTEST_GUILESS_MAIN(TestJovIpcCommand)
#include "tst_jovipccommand.moc"

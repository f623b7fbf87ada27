/*
 * Turns a command into text and bytes and back. Outgoing, createCommandText() joins id, command
 * and parameter, and createFrame() puts a byte count and a length before the UTF-8 text; incoming,
 * readFrame() takes a frame once it is whole and parse() splits its text. Helpers convert geometry
 * and flags to and from plain text and answer unreadable text with a fallback value. Only the word
 * lists are kept between calls, in one shared instance.
 */
#include "JovIpcCommand.h"

#include <QDataStream>
#include <QIODevice>

#include <limits>

Q_LOGGING_CATEGORY(lcJovIpc, "vistrela.shell.ipc")

namespace Pyra {

const QString JovIpcCommand::Cmd_Undefined = QStringLiteral("UNDEFINED");
const QString JovIpcCommand::Cmd_Reload = QStringLiteral("RELOAD");
const QString JovIpcCommand::Cmd_SetPos = QStringLiteral("SET_POS");
const QString JovIpcCommand::Cmd_SetSize = QStringLiteral("SET_SIZE");
const QString JovIpcCommand::Cmd_SetRect = QStringLiteral("SET_RECT");
const QString JovIpcCommand::Cmd_SetWindowState = QStringLiteral("SET_WINDOWSTATE");
const QString JovIpcCommand::Cmd_SetWindowPinning = QStringLiteral("SET_WINDOWPINNING");
const QString JovIpcCommand::Cmd_SetName = QStringLiteral("SET_NAME");
const QString JovIpcCommand::Cmd_SetDataDir = QStringLiteral("SET_DATADIR");
const QString JovIpcCommand::Cmd_SetAutoStart = QStringLiteral("SET_AUTOSTART");
const QString JovIpcCommand::Cmd_GetRunning = QStringLiteral("GET_RUNNING");
const QString JovIpcCommand::Cmd_GetRect = QStringLiteral("GET_RECT");
const QString JovIpcCommand::Cmd_GetWindowState = QStringLiteral("GET_WINDOWSTATE");
const QString JovIpcCommand::Cmd_GetWindowPinning = QStringLiteral("GET_WINDOWPINNING");
const QString JovIpcCommand::Cmd_GetName = QStringLiteral("GET_NAME");
const QString JovIpcCommand::Cmd_GetDataDir = QStringLiteral("GET_DATADIR");
const QString JovIpcCommand::Cmd_GetAutoStart = QStringLiteral("GET_AUTOSTART");
const QString JovIpcCommand::Cmd_GetPlayingStatus = QStringLiteral("GET_PLAYINGSTATUS");
const QString JovIpcCommand::Cmd_MoveToScreen = QStringLiteral("MOVE_TO_SCREEN");
const QString JovIpcCommand::Cmd_Start = QStringLiteral("START");
const QString JovIpcCommand::Cmd_Stop = QStringLiteral("STOP");
const QString JovIpcCommand::Cmd_Pause = QStringLiteral("PAUSE");
const QString JovIpcCommand::Cmd_Quit = QStringLiteral("QUIT");

const QString JovIpcCommand::Res_Reload = QStringLiteral("RES_RELOAD");
const QString JovIpcCommand::Res_Pos = QStringLiteral("RES_POS");
const QString JovIpcCommand::Res_Size = QStringLiteral("RES_SIZE");
const QString JovIpcCommand::Res_Rect = QStringLiteral("RES_RECT");
const QString JovIpcCommand::Res_WindowState = QStringLiteral("RES_WINDOWSTATE");
const QString JovIpcCommand::Res_WindowPinning = QStringLiteral("RES_WINDOWPINNING");
const QString JovIpcCommand::Res_Name = QStringLiteral("RES_NAME");
const QString JovIpcCommand::Res_DataDir = QStringLiteral("RES_DATADIR");
const QString JovIpcCommand::Res_AutoStart = QStringLiteral("RES_AUTOSTART");
const QString JovIpcCommand::Res_MoveToScreen = QStringLiteral("RES_MOVE_TO_SCREEN");
const QString JovIpcCommand::Res_Start = QStringLiteral("RES_START");
const QString JovIpcCommand::Res_Stop = QStringLiteral("RES_STOP");
const QString JovIpcCommand::Res_Pause = QStringLiteral("RES_PAUSE");
const QString JovIpcCommand::Res_Quit = QStringLiteral("RES_QUIT");

const QString JovIpcCommand::Ret_Running = QStringLiteral("RET_RUNNING");
const QString JovIpcCommand::Ret_Rect = QStringLiteral("RET_RECT");
const QString JovIpcCommand::Ret_WindowState = QStringLiteral("RET_WINDOWSTATE");
const QString JovIpcCommand::Ret_WindowPinning = QStringLiteral("RET_WINDOWPINNING");
const QString JovIpcCommand::Ret_Name = QStringLiteral("RET_NAME");
const QString JovIpcCommand::Ret_DataDir = QStringLiteral("RET_DATADIR");
const QString JovIpcCommand::Ret_AutoStart = QStringLiteral("RET_AUTOSTART");
const QString JovIpcCommand::Ret_PlayingStatus = QStringLiteral("RET_PLAYINGSTATUS");

const QString JovIpcCommand::Param_True = QStringLiteral("true");
const QString JovIpcCommand::Param_False = QStringLiteral("false");
const QString JovIpcCommand::Param_ACT = QStringLiteral("ACT");
const QString JovIpcCommand::Param_REJ = QStringLiteral("REJ");
const QString JovIpcCommand::Param_Error = QStringLiteral("Error");

namespace {

constexpr int StreamVersion = 19;
constexpr quint32 NullByteArrayLength = 0xffffffffu;

// The first `count` comma-separated parts (empty ones skipped) as 32-bit integers.
bool readIntegers(const QString &text, int count, int *values)
{
    // Surplus parts are ignored: for a count of 2, "10,20,30" and "10,,20" both give 10 and 20.
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parts.size() < count)
        return false;
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        // Fails on 2147483648 as it does on a word. Earlier values are already written by then, so
        // callers must not use the array after false.
        values[i] = parts.at(i).toInt(&ok, 10);
        if (!ok)
            return false;
    }
    return true;
}

// Whether an edge start + length - 1 and the length read back from it fit in 32 bits.
bool edgeFits(int start, int length)
{
    // QRect keeps the right edge, not the width: start 2147483647 with length 1 ends at 2147483647
    // and fits, with length 2 it ends one too high. The sum is taken in 64 bits so that it cannot
    // overflow.
    const qint64 end = qint64(start) + length - 1;
    // The smallest int is refused by itself: with start 1 the edge -2147483648 would fit, but
    // reading the width back takes right - left, here -2147483649.
    return length != std::numeric_limits<int>::min() && end >= std::numeric_limits<int>::min()
        && end <= std::numeric_limits<int>::max();
}

} // namespace

JovIpcCommand::JovIpcCommand(QObject *parent)
    : QObject(parent)
{
    createList();
}

JovIpcCommand *JovIpcCommand::instance()
{
    // Made on the first call, which must come after this file's string constants are initialised,
    // since createList() copies them.
    static JovIpcCommand *command = new JovIpcCommand();
    return command;
}

void JovIpcCommand::createList()
{
    // Not every constant is listed: UNDEFINED, GET_RUNNING, RET_RUNNING and the window state and
    // window pinning words are left out, so a lookup here does not find them.
    m_commands = { Cmd_GetAutoStart, Cmd_GetDataDir, Cmd_GetName, Cmd_GetPlayingStatus, Cmd_GetRect, Cmd_Start,
                   Cmd_Stop, Cmd_Pause, Cmd_Quit, Cmd_Reload, Cmd_SetAutoStart, Cmd_MoveToScreen, Cmd_SetDataDir,
                   Cmd_SetName, Cmd_SetPos, Cmd_SetRect, Cmd_SetSize };
    m_responses = { Res_AutoStart, Res_DataDir, Res_Name, Res_Pause, Res_Pos, Res_Quit,
                    Res_MoveToScreen, Res_Rect, Res_Reload, Res_Size, Res_Start, Res_Stop };
    m_returns = { Ret_AutoStart, Ret_DataDir, Ret_Name, Ret_PlayingStatus, Ret_Rect };
    m_parameters = { Param_ACT, Param_Error, Param_False, Param_REJ, Param_True };
}

QStringList JovIpcCommand::commands()
{
    return instance()->m_commands;
}

QStringList JovIpcCommand::responses()
{
    return instance()->m_responses;
}

QStringList JovIpcCommand::returns()
{
    return instance()->m_returns;
}

QStringList JovIpcCommand::parameters()
{
    return instance()->m_parameters;
}

QString JovIpcCommand::createCommandText(const Info &info)
{
    // One arg() call with three strings replaces the markers in a single pass, so a "%2" inside
    // the id stays as it is. The parts go in unchanged, without escaping.
    return QStringLiteral("(%1)[%2]%3").arg(info.id, info.command, info.parameter);
}

// "(7)[SET_POS]10,20" gives id "7", command "SET_POS" and parameter "10,20". Text before "(" and
// between ")" and "[" is dropped, and a text without brackets gives three empty fields.
JovIpcCommand::Info JovIpcCommand::parse(const QString &text)
{
    static const QChar opening[] = { QLatin1Char('('), QLatin1Char('[') };
    static const QChar closing[] = { QLatin1Char(')'), QLatin1Char(']') };
    constexpr int pairCount = 2;

    QString fields[3];
    int pair = 0;
    int field = 0;
    bool capture = false;
    bool escape = false;
    for (const QChar c : text) {
        // The backslash is dropped and the next character taken literally, in the parameter too:
        // "\)" puts a bracket into the id, and two backslashes give one.
        if (!escape && c == QLatin1Char('\\')) {
            escape = true;
            continue;
        }
        if (!escape && pair < pairCount) {
            if (c == opening[pair]) {
                capture = true;
                continue;
            }
            if (c == closing[pair]) {
                ++pair;
                ++field;
                // The parameter has no brackets of its own, so capture goes on at once after "]";
                // after ")" it waits for "[".
                capture = pair == pairCount;
                continue;
            }
        }
        escape = false;
        if (capture)
            fields[field].append(c);
    }
    return Info { fields[0], fields[1], fields[2] };
}

QString JovIpcCommand::rectToString(const QRect &rect)
{
    return QStringLiteral("%1,%2,%3,%4").arg(rect.left()).arg(rect.top()).arg(rect.width()).arg(rect.height());
}

// Unreadable text gives the null rectangle. "0,0,0,0" gives the same, so a caller cannot tell the
// two apart.
QRect JovIpcCommand::rectFromString(const QString &text)
{
    int v[4];
    // a rectangle whose edges do not fit in 32 bits cannot be held: it reads as unreadable
    if (!readIntegers(text, 4, v) || !edgeFits(v[0], v[2]) || !edgeFits(v[1], v[3]))
        return QRect();
    return QRect(v[0], v[1], v[2], v[3]);
}

QString JovIpcCommand::pointToString(const QPoint &point)
{
    return QStringLiteral("%1,%2").arg(point.x()).arg(point.y());
}

QPoint JovIpcCommand::pointFromString(const QString &text)
{
    int v[2];
    if (!readIntegers(text, 2, v))
        return QPoint(0, 0);
    return QPoint(v[0], v[1]);
}

QString JovIpcCommand::sizeToString(const QSize &size)
{
    return QStringLiteral("%1,%2").arg(size.width()).arg(size.height());
}

// Unreadable text gives -1 by -1, for which QSize::isValid() is false; pointFromString() has no
// such mark and falls back to the origin.
QSize JovIpcCommand::sizeFromString(const QString &text)
{
    int v[2];
    if (!readIntegers(text, 2, v))
        return QSize(-1, -1);
    return QSize(v[0], v[1]);
}

QString JovIpcCommand::boolToString(bool value)
{
    return value ? Param_True : Param_False;
}

bool JovIpcCommand::boolFromString(const QString &text)
{
    return text.compare(Param_True, Qt::CaseInsensitive) == 0 || text == QLatin1String("1");
}

// "(7)[QUIT]" is 9 bytes of text: with 8 bytes of count and 4 of length the frame has 21, and the
// count says 13, as it leaves out its own 8. A text over 1048572 bytes makes a count that
// readFrame() refuses.
QByteArray JovIpcCommand::createFrame(const QString &text)
{
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    out.setVersion(StreamVersion);
    out << qint64(0);
    out << text.toUtf8();
    out.device()->seek(0);
    out << qint64(frame.size() - 8);
    return frame;
}

JovIpcCommand::FrameStatus JovIpcCommand::readFrame(QIODevice *device, QString *text, QString *error)
{
    auto invalid = [error](const QString &why) {
        if (error)
            *error = why;
        return Frame_Invalid;
    };
    if (!device || !device->isReadable())
        return invalid(QStringLiteral("device not readable"));

    QDataStream in(device);
    in.setVersion(StreamVersion);
    in.startTransaction();

    qint64 count = 0;
    quint32 length = 0;
    in >> count >> length;
    if (in.status() != QDataStream::Ok) {
        in.rollbackTransaction();
        return Frame_Incomplete;
    }
    // 4 is the length field alone, the count of an empty text. The count is only checked for
    // range; the length decides how many bytes are taken.
    if (count < 4 || count > MaxFrameSize) {
        // Unlike a rollback, this does not give the bytes back: read again, they would fail again.
        in.abortTransaction();
        return invalid(QStringLiteral("byte count %1 out of range").arg(count));
    }
    QByteArray bytes;
    if (length != NullByteArrayLength) {
        // Checked before resize(), so that a wrong length cannot ask for up to 4 GB, and before
        // the cast to int, which it then fits.
        if (length > quint32(MaxFrameSize)) {
            in.abortTransaction();
            return invalid(QStringLiteral("text length %1 out of range").arg(length));
        }
        // Only bytes after the header count here: with 15 of 21 bytes arrived, 3 are left for a
        // length of 9, and all 15 go back to the device.
        if (qint64(length) > device->bytesAvailable()) {
            in.rollbackTransaction();
            return Frame_Incomplete;
        }
        bytes.resize(int(length));
        in.readRawData(bytes.data(), int(length));
    }
    if (!in.commitTransaction())
        return Frame_Incomplete;
    // A null array reads as empty text. Bytes after this frame stay in the device for the next
    // call.
    if (text)
        *text = QString::fromUtf8(bytes);
    return Frame_Complete;
}

} // namespace Pyra

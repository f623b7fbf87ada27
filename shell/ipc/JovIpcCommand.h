/*
 * Declares the words, the message text and the byte frame that both ends of a local socket share.
 * A sender passes an Info through createCommandText() and createFrame(); a receiver calls
 * readFrame() as bytes arrive, until it returns Frame_Complete, and then parse(). Callers need no
 * object of their own: the one behind instance() only holds the word lists.
 */
#pragma once

#include <QLoggingCategory>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QIODevice;

// Declared outside the namespace, as its definition is; the socket client logs through it too.
Q_DECLARE_LOGGING_CATEGORY(lcJovIpc)

namespace Pyra {

// Vocabulary, message text and frame of the local-socket commands between window processes.
class JovIpcCommand : public QObject
{
    Q_OBJECT
public:
    // The parts of a message text "(id)[command]parameter". parse() does not check the command
    // against the word lists, and a part missing from the text is left empty.
    struct Info
    {
        QString id;
        QString command;
        QString parameter;
    };

    enum FrameStatus {
        Frame_Complete,
        Frame_Incomplete, // wait for more bytes; nothing was consumed
        Frame_Invalid,    // the peer sent something that is no frame
    };

    // Largest byte count and text length a reader accepts.
    static constexpr qint64 MaxFrameSize = 1024 * 1024;

    // These strings are defined in the source file, so code that runs during another file's static
    // initialisation must not rely on them.
    static const QString Cmd_Undefined;
    static const QString Cmd_Reload;
    static const QString Cmd_SetPos;
    static const QString Cmd_SetSize;
    static const QString Cmd_SetRect;
    static const QString Cmd_SetWindowState;
    static const QString Cmd_SetWindowPinning;
    static const QString Cmd_SetName;
    static const QString Cmd_SetDataDir;
    static const QString Cmd_SetAutoStart;
    static const QString Cmd_GetRunning;
    static const QString Cmd_GetRect;
    static const QString Cmd_GetWindowState;
    static const QString Cmd_GetWindowPinning;
    static const QString Cmd_GetName;
    static const QString Cmd_GetDataDir;
    static const QString Cmd_GetAutoStart;
    static const QString Cmd_GetPlayingStatus;
    static const QString Cmd_MoveToScreen;
    static const QString Cmd_Start;
    static const QString Cmd_Stop;
    static const QString Cmd_Pause;
    static const QString Cmd_Quit;

    static const QString Res_Reload;
    static const QString Res_Pos;
    static const QString Res_Size;
    static const QString Res_Rect;
    static const QString Res_WindowState;
    static const QString Res_WindowPinning;
    static const QString Res_Name;
    static const QString Res_DataDir;
    static const QString Res_AutoStart;
    static const QString Res_MoveToScreen;
    static const QString Res_Start;
    static const QString Res_Stop;
    static const QString Res_Pause;
    static const QString Res_Quit;

    static const QString Ret_Running;
    static const QString Ret_Rect;
    static const QString Ret_WindowState;
    static const QString Ret_WindowPinning;
    static const QString Ret_Name;
    static const QString Ret_DataDir;
    static const QString Ret_AutoStart;
    static const QString Ret_PlayingStatus;

    static const QString Param_True;
    static const QString Param_False;
    static const QString Param_ACT;
    static const QString Param_REJ;
    static const QString Param_Error;

    // Created on first use and kept until the process ends; callers must not delete it.
    static JovIpcCommand *instance();

    // The lists are returned by value, so changing one leaves the shared instance as it is.
    [[nodiscard]] static QStringList commands();
    [[nodiscard]] static QStringList responses();
    [[nodiscard]] static QStringList returns();
    [[nodiscard]] static QStringList parameters();

    [[nodiscard]] static QString createCommandText(const Info &info);
    [[nodiscard]] static Info parse(const QString &text);

    // Written as left, top, width and height, not as two corners. The reading functions report no
    // error: unreadable text shows only in the value returned.
    [[nodiscard]] static QString rectToString(const QRect &rect);
    [[nodiscard]] static QRect rectFromString(const QString &text);
    [[nodiscard]] static QString pointToString(const QPoint &point);
    [[nodiscard]] static QPoint pointFromString(const QString &text);
    [[nodiscard]] static QString sizeToString(const QSize &size);
    [[nodiscard]] static QSize sizeFromString(const QString &text);
    [[nodiscard]] static QString boolToString(bool value);
    [[nodiscard]] static bool boolFromString(const QString &text);

    // The whole frame of one message text, ready for one write.
    [[nodiscard]] static QByteArray createFrame(const QString &text);
    // Reads one frame from the device as a transaction: on Frame_Incomplete the bytes stay in the
    // device for the next try; on Frame_Invalid *error says why.
    static FrameStatus readFrame(QIODevice *device, QString *text, QString *error = nullptr);

private:
    explicit JovIpcCommand(QObject *parent = nullptr);
    void createList();

    // Filled once by the constructor and only read afterwards.
    QStringList m_commands;
    QStringList m_responses;
    QStringList m_returns;
    QStringList m_parameters;
};

} // namespace Pyra

// Lets an Info be held in a QVariant. The macro has to stand outside the namespace and name the
// type in full.
Q_DECLARE_METATYPE(Pyra::JovIpcCommand::Info)

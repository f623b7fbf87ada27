// Feeds arbitrary bytes to the IPC frame reader (whole and in pieces) and to the message parser
// and value converters. Any crash, sanitizer report or broken round trip ends the run.
#include "JovIpcCommand.h"

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>

#include <cstdint>
#include <cstdlib>

using Pyra::JovIpcCommand;

namespace {

// A socket-like device whose bytes arrive in pieces.
class PieceDevice : public QIODevice
{
public:
    explicit PieceDevice(const QByteArray &bytes)
        : m_bytes(bytes)
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_available - m_read + QIODevice::bytesAvailable(); }
    void arrive(qint64 count) { m_available = qMin<qint64>(m_bytes.size(), m_available + count); }
    bool atAllBytes() const { return m_available == m_bytes.size(); }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        const qint64 n = qMin(max, m_available - m_read);
        memcpy(data, m_bytes.constData() + m_read, size_t(n));
        m_read += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_available = 0;
    qint64 m_read = 0;
};

void check(bool condition)
{
    if (!condition)
        abort();
}

void exerciseText(const QString &text)
{
    const JovIpcCommand::Info info = JovIpcCommand::parse(text);
    check(info.id.size() + info.command.size() + info.parameter.size() <= text.size());
    (void)JovIpcCommand::rectToString(JovIpcCommand::rectFromString(info.parameter));
    (void)JovIpcCommand::pointFromString(info.parameter);
    (void)JovIpcCommand::sizeFromString(info.parameter);
    (void)JovIpcCommand::boolFromString(info.parameter);

    // a text read from a frame comes back unchanged through a new frame
    QByteArray frame = JovIpcCommand::createFrame(text);
    QBuffer buffer(&frame);
    buffer.open(QIODevice::ReadOnly);
    QString back;
    check(JovIpcCommand::readFrame(&buffer, &back) == JovIpcCommand::Frame_Complete);
    check(back == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // the first byte sets the piece size of the sequential reading
    const qint64 piece = 1 + data[0] % 16;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    exerciseText(QString::fromUtf8(bytes));

    QByteArray whole = bytes;
    QBuffer buffer(&whole);
    buffer.open(QIODevice::ReadOnly);
    QString text;
    QStringList wholeTexts;
    while (JovIpcCommand::readFrame(&buffer, &text) == JovIpcCommand::Frame_Complete) {
        check(text.size() <= JovIpcCommand::MaxFrameSize);
        wholeTexts << text;
        exerciseText(text);
    }

    // the same bytes arriving in pieces give the same frames
    PieceDevice device(bytes);
    QStringList pieceTexts;
    for (;;) {
        const JovIpcCommand::FrameStatus status = JovIpcCommand::readFrame(&device, &text);
        if (status == JovIpcCommand::Frame_Complete) {
            pieceTexts << text;
            continue;
        }
        if (status == JovIpcCommand::Frame_Invalid || device.atAllBytes())
            break;
        device.arrive(piece);
    }
    check(pieceTexts == wholeTexts);
    return 0;
}

#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QTimer;

namespace Pyra {

// Lets a warning through and, while more of its kind keep coming, writes one line per interval
// with their count instead of each of them, so that a peer repeating a fault cannot fill the log.
class JovWarningLimiter : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultInterval = 60000;

    using Writer = std::function<void(const QString &)>;

    // `summary` takes the number of lines held back (%1) and the interval in seconds (%2).
    JovWarningLimiter(Writer writer, const QString &summary, QObject *parent = nullptr);

    [[nodiscard]] int interval() const;
    void setInterval(int ms);
    [[nodiscard]] int held() const { return m_held; }

    void warn(const QString &text);

private:
    void endInterval();

    Writer m_writer;
    QString m_summary;
    QTimer *m_timer = nullptr;
    int m_held = 0;
};

} // namespace Pyra

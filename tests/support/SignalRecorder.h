#pragma once

#include <QObject>
#include <QStringList>

// Records the names of an object's own signals in the order they arrive.
class SignalRecorder : public QObject
{
    Q_OBJECT
public:
    explicit SignalRecorder(QObject *source);
    QStringList names;

public slots:
    void record();
};

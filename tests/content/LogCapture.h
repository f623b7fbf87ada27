#pragma once

#include <QStringList>

// Switches the player's file logger on for a test and reads back the lines written today.
namespace LogCapture {

bool start();
[[nodiscard]] QStringList lines();
// Waits until a line containing text has been written.
bool waitFor(const QString &text, int timeout = 5000);

} // namespace LogCapture

#pragma once

#include <QDialog>

// The monitor's About box: icon, name, version, the note that it belongs to the player,
// the rights notice and Close.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr, Qt::WindowFlags f = {});

    inline static const QString VersionText = QStringLiteral("3.3.3.0.");
    static constexpr int IconWidth = 96;

private:
    void initialize();
};

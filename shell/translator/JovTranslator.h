#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QCoreApplication;
class QTranslator;
QT_END_NAMESPACE

namespace Pyra {

// Installs every "*_<language>.qm" found in the program's translation folders and its resources.
class JovTranslator : public QObject
{
    Q_OBJECT
public:
    explicit JovTranslator(QCoreApplication *application, QObject *parent = nullptr);
    ~JovTranslator() override;

    bool loadByCurrentLocale();
    bool load(const QString &language);
    void unload();

    // Language part of the default locale's name ("ja" for ja_JP); empty for a name without "_".
    [[nodiscard]] static QString currentLocale();

    [[nodiscard]] QStringList folders() const { return m_folders; }

private:
    QCoreApplication *m_application = nullptr;
    QStringList m_folders;
    QList<QTranslator *> m_translators;
};

} // namespace Pyra

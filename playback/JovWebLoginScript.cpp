/*
 * Holds the login script of one web item and decides where it may run. Configuring it from a link
 * file resets the old state, loads the script text from the built-in resource or from a file in
 * the link's folder, and then reads the delay, account and element ids; for the built-in script
 * these are written into the text as escaped strings. The site address is set separately, after
 * configuring. On a page load, the origin or confirmation check says whether the script applies,
 * and a single shared timer makes the delayed call.
 */
#include "JovWebLoginScript.h"

#include "JovLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>

#include <cmath>

Q_LOGGING_CATEGORY(lcWebLogin, "vistrela.playback.web")

namespace Pyra {

namespace {

const QString InternalScriptPath = QStringLiteral(":/JS/InternalLogin.js");

// A file that cannot be opened gives an empty text, like an empty file; setProperties takes both
// as having no script.
QString readUtf8File(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

JovWebLoginScript::JovWebLoginScript(QObject *parent) : QObject(parent)
{
    initProperties();
}

// Also clears the site address, and setProperties starts with this call, so setSiteUrl has to come
// after setProperties. A pending timer is left running.
void JovWebLoginScript::initProperties()
{
    m_scriptPlace.clear();
    m_script.clear();
    m_type = Type_None;
    m_delay = 0;
    m_confirmUrl.clear();
    m_user.clear();
    m_password.clear();
    m_userElementId.clear();
    m_passwordElementId.clear();
    m_buttonElementId.clear();
    m_result = QVariant();
    m_siteUrl.clear();
}

void JovWebLoginScript::refuseScriptFile() const
{
    const QString message =
        tr("The login script file \"%1\" is refused: it must lie in the folder of the link file.").arg(m_scriptPlace);
    qCWarning(lcWebLogin).noquote() << message;
    JovLog::warn(message);
}

QString JovWebLoginScript::scriptFilePath(const QString &linkFile) const
{
    // a script file must lie in the link file's folder: no absolute place, no way up
    const QString place = QDir::fromNativeSeparators(m_scriptPlace);
    // This first check looks at the text alone: "js/login.js" passes, "../login.js" and
    // "/tmp/login.js" are refused before the file system is asked.
    if (QDir::isAbsolutePath(place) || place.split(QLatin1Char('/')).contains(QStringLiteral(".."))) {
        refuseScriptFile();
        return {};
    }
    const QDir folder = QFileInfo(linkFile).absoluteDir();
    const QString path = folder.absoluteFilePath(place);
    // The second check compares real paths, since a symbolic link inside the folder can still lead
    // out of it. The added slash keeps "/a/web2/x.js" from counting as inside "/a/web".
    const QString canonicalFolder = folder.canonicalPath();
    const QString canonicalPath = QFileInfo(path).canonicalFilePath();
    if (canonicalPath.isEmpty()) {
        qCDebug(lcWebLogin) << "login script file not found:" << path;
        return {};
    }
    if (!canonicalPath.startsWith(canonicalFolder + QLatin1Char('/'))) {
        refuseScriptFile();
        return {};
    }
    return canonicalPath;
}

void JovWebLoginScript::setProperties(QSettings &settings)
{
    initProperties();
    m_scriptPlace = settings.value(QStringLiteral("Lumo/RunScriptOnLoaded")).toString();
    if (m_scriptPlace.compare(QLatin1String("internal"), Qt::CaseInsensitive) == 0) {
        m_script = readUtf8File(InternalScriptPath);
        if (!m_script.isEmpty())
            m_type = Type_Internal;
    } else if (!m_scriptPlace.isEmpty()) {
        const QString path = scriptFilePath(settings.fileName());
        if (!path.isEmpty())
            m_script = readUtf8File(path);
        if (!m_script.isEmpty())
            m_type = Type_File;
    }
    // Without a script text the account data is not read at all, and the fields keep their cleared
    // values.
    if (m_type == Type_None)
        return;

    // A missing, negative or non-numeric value means no delay. Large values are capped at INT_MAX
    // because converting a double beyond the range of int is undefined.
    const double seconds = settings.value(QStringLiteral("Lumo/ScriptDelayTime"), 0.0).toDouble();
    // whole milliseconds; the small addend keeps 4.35 s from becoming 4349 ms
    m_delay = seconds > 0 ? int(std::min(std::floor(seconds * 1000.0 + 1e-6), double(INT_MAX))) : 0;
    m_user = settings.value(QStringLiteral("Lumo/ScriptUser")).toString();
    m_password = settings.value(QStringLiteral("Lumo/ScriptPassword")).toString();
    m_confirmUrl = settings.value(QStringLiteral("Lumo/ScriptConfirmUrl")).toString();
    m_userElementId = settings.value(QStringLiteral("Lumo/ScriptUserElementId")).toString();
    m_passwordElementId = settings.value(QStringLiteral("Lumo/ScriptPasswordElementId")).toString();
    m_buttonElementId = settings.value(QStringLiteral("Lumo/ScriptButtonElementId")).toString();
    // Has to follow the reads above, whose values it inserts. A script from a file is left as
    // written.
    if (m_type == Type_Internal)
        fillPlaceholders();
}

void JovWebLoginScript::fillPlaceholders()
{
    // one pass, so that a value holding a placeholder's name is never filled again
    static const QRegularExpression placeholder(
        QStringLiteral("%(USERELEMENTID|PASSWORDELEMENTID|SUBMITELEMENTID|USERNAME|PASSWORD)%"));
    const QHash<QString, QString> values = {
        {QStringLiteral("USERELEMENTID"), m_userElementId},
        {QStringLiteral("PASSWORDELEMENTID"), m_passwordElementId},
        {QStringLiteral("SUBMITELEMENTID"), m_buttonElementId},
        {QStringLiteral("USERNAME"), m_user},
        {QStringLiteral("PASSWORD"), m_password},
    };
    QString filled;
    qsizetype last = 0;
    auto it = placeholder.globalMatch(m_script);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // Copies the text between two matches unchanged, then the escaped value: '%USERNAME%' with
        // the user O'Neil becomes 'O\'Neil'.
        filled += QStringView(m_script).mid(last, match.capturedStart() - last);
        filled += escapeForScriptString(values.value(match.captured(1)));
        last = match.capturedEnd();
    }
    filled += QStringView(m_script).mid(last);
    m_script = filled;
}

QString JovWebLoginScript::escapeForScriptString(const QString &text)
{
    // Escapes what would end or alter a single-quoted string. The separators U+2028 and U+2029
    // count as line ends in older script engines and would break the literal there. Double quotes
    // need no escape and pass through.
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': result += QLatin1String("\\\\"); break;
        case '\'': result += QLatin1String("\\'"); break;
        case '\n': result += QLatin1String("\\n"); break;
        case '\r': result += QLatin1String("\\r"); break;
        case 0x2028: result += QLatin1String("\\u2028"); break;
        case 0x2029: result += QLatin1String("\\u2029"); break;
        default: result += c; break;
        }
    }
    return result;
}

QString JovWebLoginScript::script() const
{
    return m_script;
}

void JovWebLoginScript::lazyRun(QQuickItem *item, const QString &funcName, int delay)
{
    if (!item || funcName.isEmpty())
        return;
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setSingleShot(true);
    }
    // a later load restarts the wait
    m_timer->disconnect(this);
    m_timer->stop();
    // The item may be destroyed during the wait; the guarded pointer then turns null and the call
    // is skipped. The name is captured as a copy, and the function is called without arguments.
    QPointer<QQuickItem> target(item);
    const QByteArray name = funcName.toUtf8();
    connect(m_timer, &QTimer::timeout, this, [target, name] {
        if (target)
            QMetaObject::invokeMethod(target.data(), name.constData());
    });
    m_timer->start(std::max(0, delay));
}

void JovWebLoginScript::setResult(const QVariant &result)
{
    m_result = result;
    qCDebug(lcWebLogin) << "Result" << result;
    emit resultChanged(result);
}

bool JovWebLoginScript::runsOn(const QString &loadedUrl) const
{
    if (m_type == Type_None)
        return false;
    // The comparison is by exact text, so a trailing slash makes a difference. Without a
    // confirmation address and before setSiteUrl, the site address is invalid and the answer is
    // false.
    if (!m_confirmUrl.isEmpty())
        return loadedUrl == m_confirmUrl;
    return isSameOrigin(QUrl(loadedUrl), m_siteUrl);
}

bool JovWebLoginScript::isSameOrigin(const QUrl &a, const QUrl &b)
{
    if (!a.isValid() || !b.isValid() || a.scheme().isEmpty())
        return false;
    if (a.scheme().compare(b.scheme(), Qt::CaseInsensitive) != 0)
        return false;
    // Local files have no host to compare, so the origin is the document itself: "x.html#top" and
    // "x.html?a=1" in the same folder match, "y.html" does not.
    if (a.isLocalFile())
        return b.isLocalFile() && a.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment) == b.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
    const auto port = [](const QUrl &url) {
        const QString scheme = url.scheme().toLower();
        return url.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
    };
    return !a.host().isEmpty() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && port(a) == port(b);
}

} // namespace Pyra

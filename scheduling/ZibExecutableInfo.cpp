/*
 * Builds, copies, compares and serializes the description of one action that a schedule trigger
 * starts. The type selects a factory in predefinedList(), which supplies the built-in name,
 * program and arguments; a type without an entry falls back to the undefined one. The default
 * fields come from the same table through initializeDefaultValues(), which copyFrom() and
 * fromJsonObject() run once the type is in place. JSON read back is tolerant: a missing key keeps
 * the initial value, and a value of the wrong kind becomes empty, false or 0. Both lookup tables
 * are function-local statics, built at first use and constant afterwards.
 */
#include "ZibExecutableInfo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaEnum>

namespace Nerot {

// The Def_ texts are keys: localizedName() looks them up in localizedNames() and returns the key
// itself when it finds no text. They are constant-initialized pointers to literals, so other
// static initializers can already read them.
const char *const ZibExecutableInfo::Def_Shutdown = "Shutdown";
const char *const ZibExecutableInfo::Def_Restart = "Restart";
const char *const ZibExecutableInfo::Def_Hibernate = "Hibernate";
const char *const ZibExecutableInfo::Def_Suspend = "Suspend";
const char *const ZibExecutableInfo::Def_UserDefined = "Custom Trigger";
const char *const ZibExecutableInfo::Def_Undefined = "Undefined";
// The Json_ texts name the fields of the stored JSON. After a rename, text saved under the old key
// loses that field on reading, because fromJsonObject() passes over keys it does not look for.
const char *const ZibExecutableInfo::Json_ExecutableInfo = "executableInfo";
const char *const ZibExecutableInfo::Json_Type = "type";
const char *const ZibExecutableInfo::Json_Name = "name";
const char *const ZibExecutableInfo::Json_Path = "path";
const char *const ZibExecutableInfo::Json_Description = "description";
const char *const ZibExecutableInfo::Json_InnerFunction = "innerFunction";
const char *const ZibExecutableInfo::Json_Multiple = "multiple";
const char *const ZibExecutableInfo::Json_Arguments = "arguments";
const char *const ZibExecutableInfo::Json_WorkingDirectory = "workingDirectory";

ZibExecutableInfo::ZibExecutableInfo(QObject *parent)
    : QObject(parent)
{
}

// A QObject cannot be copied itself, so the copy is a new object without a parent: connections and
// object name stay with the source, and the caller owns the result.
ZibExecutableInfo::ZibExecutableInfo(const ZibExecutableInfo &other)
    : QObject(nullptr)
{
    copyFrom(other);
}

ZibExecutableInfo &ZibExecutableInfo::operator=(const ZibExecutableInfo &other)
{
    // Without this test, self-assignment would send every change signal and reset a default
    // working directory set by hand.
    if (this != &other)
        copyFrom(other);
    return *this;
}

// Copies the eight stored fields but not the three defaults, which are worked out again from the
// copied type. A value given to setDefaultWorkingDirectory() on the source is therefore not
// carried over.
void ZibExecutableInfo::copyFrom(const ZibExecutableInfo &other)
{
    m_type = other.m_type;
    m_name = other.m_name;
    m_path = other.m_path;
    m_innerFunction = other.m_innerFunction;
    m_arguments = other.m_arguments;
    m_workingDirectory = other.m_workingDirectory;
    m_description = other.m_description;
    m_multiple = other.m_multiple;
    // Needs m_type from above. The argument is false because the next call announces the defaults
    // anyway; true would announce them twice.
    initializeDefaultValues(false);
    // Comes last, so that a slot reading any property already sees the complete new state.
    forceEmitAllSignals();
}

// The default fields are left out: they follow from the type, or were set locally, and do not make
// two actions different. A new stored field must be added here and in copyFrom().
bool ZibExecutableInfo::isMatch(const ZibExecutableInfo &other) const
{
    return m_type == other.m_type && m_name == other.m_name && m_path == other.m_path
        && m_innerFunction == other.m_innerFunction && m_arguments == other.m_arguments
        && m_description == other.m_description && m_workingDirectory == other.m_workingDirectory
        && m_multiple == other.m_multiple;
}

// Signals go out without comparing old and new values, so listeners must accept a notification for
// a property that kept its value.
void ZibExecutableInfo::forceEmitAllSignals()
{
    emit typeChanged();
    emit pathChanged();
    emit nameChanged();
    emit argumentsChanged();
    emit workingDirectoryChanged();
    emit innerFunctionChanged();
    emit descriptionChanged();
    emit multipleChanged();
    emit defaultPathChanged();
    emit defaultArgumentsChanged();
    emit defaultWorkingDirectoryChanged();
}

// Like the other setters, stays silent when the value is unchanged, which stops two-way bindings
// from looping. The default fields still belong to the previous type until
// initializeDefaultValues() or copyFrom() runs.
void ZibExecutableInfo::setType(ZibDefs::TriggerTypes type)
{
    if (m_type == type)
        return;
    m_type = type;
    emit typeChanged();
}

void ZibExecutableInfo::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    emit nameChanged();
}

void ZibExecutableInfo::setInnerFunction(bool innerFunction)
{
    if (m_innerFunction == innerFunction)
        return;
    m_innerFunction = innerFunction;
    emit innerFunctionChanged();
}

void ZibExecutableInfo::setPath(const QString &path)
{
    if (m_path == path)
        return;
    m_path = path;
    emit pathChanged();
}

void ZibExecutableInfo::setDescription(const QString &description)
{
    if (m_description == description)
        return;
    m_description = description;
    emit descriptionChanged();
}

void ZibExecutableInfo::setArguments(const QString &arguments)
{
    if (m_arguments == arguments)
        return;
    m_arguments = arguments;
    emit argumentsChanged();
}

void ZibExecutableInfo::setWorkingDirectory(const QString &workingDirectory)
{
    if (m_workingDirectory == workingDirectory)
        return;
    m_workingDirectory = workingDirectory;
    emit workingDirectoryChanged();
}

void ZibExecutableInfo::setMultiple(bool multiple)
{
    if (m_multiple == multiple)
        return;
    m_multiple = multiple;
    emit multipleChanged();
}

// The value holds only until the next initializeDefaultValues() or copyFrom(), which replace it
// with the predefined one.
void ZibExecutableInfo::setDefaultWorkingDirectory(const QString &workingDirectory)
{
    if (m_defaultWorkingDirectory == workingDirectory)
        return;
    m_defaultWorkingDirectory = workingDirectory;
    emit defaultWorkingDirectoryChanged();
}

// Common form of the four power actions. The fields are written directly, so no signal is sent,
// and the default fields are not filled in here.
ZibExecutableInfo ZibExecutableInfo::makePowerInfo(
    ZibDefs::TriggerTypes type, const char *nameKey, const QString &command, const QString &description)
{
    ZibExecutableInfo info;
    info.m_type = type;
    info.m_name = localizedName(QString::fromLatin1(nameKey));
    // Without a slash in it, the name is looked up on PATH by ZibExecuter::resolveProgram().
    info.m_path = QStringLiteral("sudo");
    // The whole command is kept as one string and split only at launch: "/sbin/shutdown -h now"
    // then becomes three arguments for sudo.
    info.m_arguments = command;
    info.m_description = description;
    info.m_innerFunction = true;
    info.m_multiple = false;
    return info;
}

// Everything keeps its in-class initial value, so the name is empty here, whereas
// getTirggerDefaultName() gives the localized "Undefined" for the same type.
ZibExecutableInfo ZibExecutableInfo::getUndefinedInfo()
{
    ZibExecutableInfo info;
    return info;
}

ZibExecutableInfo ZibExecutableInfo::getShutdownInfo()
{
    return makePowerInfo(ZibDefs::TRG_Shutdown, Def_Shutdown, QStringLiteral("/sbin/shutdown -h now"),
        tr("To allow the scheduled execution of sudo /sbin/shutdown -h now, you must run sudo "
           "visudo in the terminal and add the following line.\n<user_name> ALL=(ALL) "
           "NOPASSWD: /sbin/shutdown"));
}

ZibExecutableInfo ZibExecutableInfo::getRestartInfo()
{
    return makePowerInfo(ZibDefs::TRG_Restart, Def_Restart, QStringLiteral("/sbin/shutdown -r now"),
        tr("To allow the scheduled execution of sudo /sbin/shutdown -r now, you must run sudo "
           "visudo in the terminal and add the following line.\n<user_name> ALL=(ALL) "
           "NOPASSWD: /sbin/shutdown"));
}

// Being a free function, it calls the class's tr() explicitly, so that the text is looked up in
// the translation context of ZibExecutableInfo.
static QString sleepDescription()
{
    return ZibExecutableInfo::tr(
        "To allow the scheduled execution of sudo /sbin/shutdown -s now, you must run "
        "sudo visudo in the terminal and add the following line.\n<user_name> "
        "ALL=(ALL) NOPASSWD: /sbin/shutdown");
}

// The command doubles as a marker: ZibExecuter::programArguments() recognizes exactly these three
// words together with sudo, and uses the type to choose between hibernate and suspend. Changing
// the text here without changing it there ends that replacement.
ZibExecutableInfo ZibExecutableInfo::getHibernateInfo()
{
    return makePowerInfo(
        ZibDefs::TRG_Hibernate, Def_Hibernate, QStringLiteral("/sbin/shutdown -s now"), sleepDescription());
}

ZibExecutableInfo ZibExecutableInfo::getSuspendInfo()
{
    return makePowerInfo(
        ZibDefs::TRG_Suspend, Def_Suspend, QStringLiteral("/sbin/shutdown -s now"), sleepDescription());
}

// Path, arguments and working directory stay empty for the user to fill in, so the defaults
// derived for this type are empty as well.
ZibExecutableInfo ZibExecutableInfo::getUserDefinedInfo()
{
    ZibExecutableInfo info;
    info.m_type = ZibDefs::TRG_UserDefined;
    info.m_name = localizedName(QString::fromLatin1(Def_UserDefined));
    info.m_innerFunction = false;
    info.m_multiple = true;
    return info;
}

// The table holds functions rather than finished objects: each lookup builds a new object, and its
// description is translated at that moment. The pointer to const lets callers share one table
// without being able to change it.
QSharedPointer<const QMap<ZibDefs::TriggerTypes, ZibExecutableInfo::Factory>>
ZibExecutableInfo::predefinedList()
{
    static const QSharedPointer<const QMap<ZibDefs::TriggerTypes, Factory>> table = [] {
        auto map = QSharedPointer<QMap<ZibDefs::TriggerTypes, Factory>>::create();
        map->insert(ZibDefs::TRG_Undefined, &ZibExecutableInfo::getUndefinedInfo);
        map->insert(ZibDefs::TRG_Shutdown, &ZibExecutableInfo::getShutdownInfo);
        map->insert(ZibDefs::TRG_Restart, &ZibExecutableInfo::getRestartInfo);
        map->insert(ZibDefs::TRG_Hibernate, &ZibExecutableInfo::getHibernateInfo);
        map->insert(ZibDefs::TRG_Suspend, &ZibExecutableInfo::getSuspendInfo);
        map->insert(ZibDefs::TRG_UserDefined, &ZibExecutableInfo::getUserDefinedInfo);
        return QSharedPointer<const QMap<ZibDefs::TriggerTypes, Factory>>(map);
    }();
    return table;
}

// Types can come from JSON as arbitrary integers, so a type missing from the table is expected and
// gives the undefined info.
ZibExecutableInfo ZibExecutableInfo::getInfo(ZibDefs::TriggerTypes type)
{
    const auto table = predefinedList();
    const auto it = table->constFind(type);
    if (it == table->constEnd())
        return getUndefinedInfo();
    // The first pair of parentheses belongs to value(), which yields the stored function; the
    // second calls it.
    return it.value()();
}

// The texts are translated once, at the first call. A translator installed later does not change
// them, so it has to be in place before any name is requested.
QSharedPointer<const QHash<QString, QString>> ZibExecutableInfo::localizedNames()
{
    static const QSharedPointer<const QHash<QString, QString>> table = [] {
        auto hash = QSharedPointer<QHash<QString, QString>>::create();
        hash->insert(QString::fromLatin1(Def_Shutdown), tr("Shutdown"));
        hash->insert(QString::fromLatin1(Def_Restart), tr("Restart"));
        // Hibernate and Suspend share one source text, so a displayed name cannot be turned back
        // into a type.
        hash->insert(QString::fromLatin1(Def_Hibernate), tr("Sleep"));
        hash->insert(QString::fromLatin1(Def_Suspend), tr("Sleep"));
        hash->insert(QString::fromLatin1(Def_UserDefined), tr("Custom Trigger"));
        hash->insert(QString::fromLatin1(Def_Undefined), tr("Undefined"));
        return QSharedPointer<const QHash<QString, QString>>(hash);
    }();
    return table;
}

// An unknown key gives an empty string from value(), and the key itself is then returned, so a
// non-empty key never yields an empty name.
QString ZibExecutableInfo::localizedName(const QString &key)
{
    const QString text = localizedNames()->value(key);
    return text.isEmpty() ? key : text;
}

QString ZibExecutableInfo::getTirggerDefaultName(ZibDefs::TriggerTypes type)
{
    switch (type) {
    case ZibDefs::TRG_Shutdown:
        return localizedName(QString::fromLatin1(Def_Shutdown));
    case ZibDefs::TRG_Restart:
        return localizedName(QString::fromLatin1(Def_Restart));
    case ZibDefs::TRG_Hibernate:
        return localizedName(QString::fromLatin1(Def_Hibernate));
    case ZibDefs::TRG_Suspend:
        return localizedName(QString::fromLatin1(Def_Suspend));
    case ZibDefs::TRG_UserDefined:
        return localizedName(QString::fromLatin1(Def_UserDefined));
    default:
        return localizedName(QString::fromLatin1(Def_Undefined));
    }
}

// Gives the untranslated enumerator name, such as "TRG_Shutdown". The cases admit only known
// enumerators, because valueToKey() returns null for a number without one.
QString ZibExecutableInfo::triggerTypeToString(ZibDefs::TriggerTypes type)
{
    switch (type) {
    case ZibDefs::TRG_Shutdown:
    case ZibDefs::TRG_Restart:
    case ZibDefs::TRG_Hibernate:
    case ZibDefs::TRG_Suspend:
    case ZibDefs::TRG_UserDefined:
        return QString::fromLatin1(QMetaEnum::fromType<ZibDefs::TriggerTypes>().valueToKey(type));
    default:
        return QStringLiteral("TRG_Undefined");
    }
}

// Derives the three defaults from the predefined info of the current type; for TRG_Shutdown they
// become "sudo", "/sbin/shutdown -h now" and an empty directory. The user's own path, arguments
// and directory are not touched.
void ZibExecutableInfo::initializeDefaultValues(bool emitSignals)
{
    const auto table = predefinedList();
    auto it = table->constFind(m_type);
    // The undefined entry is put into the table unconditionally, so the iterator is valid when it
    // is called below.
    if (it == table->constEnd())
        it = table->constFind(ZibDefs::TRG_Undefined);
    const ZibExecutableInfo predefined = it.value()();
    m_defaultArguments = predefined.m_arguments;
    m_defaultPath = predefined.m_path;
    m_defaultWorkingDirectory = predefined.m_workingDirectory;
    if (!emitSignals)
        return;
    emit defaultPathChanged();
    emit defaultArgumentsChanged();
    emit defaultWorkingDirectoryChanged();
}

// Replaces all stored fields, including a name or description the user has edited, and sends every
// change signal even if the type was already this one.
void ZibExecutableInfo::applyWithPredefinedInfo(Nerot::ZibDefs::TriggerTypes type)
{
    copyFrom(getInfo(type));
}

void ZibExecutableInfo::setPathAsDefault()
{
    setPath(m_defaultPath);
}

void ZibExecutableInfo::setArgumentsAsDefault()
{
    setArguments(m_defaultArguments);
}

void ZibExecutableInfo::setWorkingDirectoryAsDefault()
{
    setWorkingDirectory(m_defaultWorkingDirectory);
}

static QString jsonString(const QJsonValue &value)
{
    return value.isString() ? value.toString() : QString();
}

// Does not convert: the number 1 and the string "true" both give false.
static bool jsonBool(const QJsonValue &value)
{
    return value.isBool() && value.toBool();
}

// Accepts whole numbers in the range of int and gives 0 for the rest. For 2.5, toInt() falls back
// to 0, which differs from 2.5, so the result is 0; for 3 both agree and 3 is returned.
static int jsonInteger(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    const int integer = value.toInt();
    return double(integer) == number ? integer : 0;
}

ZibExecutableInfo ZibExecutableInfo::fromJsonObject(const QJsonObject &object)
{
    ZibExecutableInfo info;
    const QString type = QString::fromLatin1(Json_Type);
    // The cast accepts any integer. A number without an enumerator is kept and written out again
    // by toJsonObject(), while the lookups treat it as undefined.
    if (object.contains(type))
        info.setType(ZibDefs::TriggerTypes(jsonInteger(object.value(type))));
    // A missing key leaves the initial value alone, whereas a key with a value of the wrong kind
    // still calls the setter, with an empty string.
    const auto readString = [&](const char *key, void (ZibExecutableInfo::*setter)(const QString &)) {
        const QString name = QString::fromLatin1(key);
        if (object.contains(name))
            (info.*setter)(jsonString(object.value(name)));
    };
    const auto readBool = [&](const char *key, void (ZibExecutableInfo::*setter)(bool)) {
        const QString name = QString::fromLatin1(key);
        if (object.contains(name))
            (info.*setter)(jsonBool(object.value(name)));
    };
    readString(Json_Name, &ZibExecutableInfo::setName);
    readString(Json_Path, &ZibExecutableInfo::setPath);
    readString(Json_Description, &ZibExecutableInfo::setDescription);
    readBool(Json_InnerFunction, &ZibExecutableInfo::setInnerFunction);
    readBool(Json_Multiple, &ZibExecutableInfo::setMultiple);
    readString(Json_Arguments, &ZibExecutableInfo::setArguments);
    readString(Json_WorkingDirectory, &ZibExecutableInfo::setWorkingDirectory);
    // Has to follow the reading of the type, from which the defaults are derived.
    info.initializeDefaultValues(false);
    return info;
}

// The defaults are not stored, since reading derives them again. The type is stored as its number,
// so renumbering the enumerators would change the meaning of saved schedules.
QJsonObject ZibExecutableInfo::toJsonObject() const
{
    QJsonObject object;
    object.insert(QString::fromLatin1(Json_Type), int(m_type));
    object.insert(QString::fromLatin1(Json_Name), m_name);
    object.insert(QString::fromLatin1(Json_Path), m_path);
    object.insert(QString::fromLatin1(Json_Description), m_description);
    object.insert(QString::fromLatin1(Json_InnerFunction), m_innerFunction);
    object.insert(QString::fromLatin1(Json_Multiple), m_multiple);
    object.insert(QString::fromLatin1(Json_Arguments), m_arguments);
    object.insert(QString::fromLatin1(Json_WorkingDirectory), m_workingDirectory);
    return object;
}

// Wraps the array in an object with one key; an empty list gives {"executableInfo":[]}.
QString ZibExecutableInfo::listToJsonString(const QList<ZibExecutableInfo> &list)
{
    QJsonArray array;
    for (const ZibExecutableInfo &info : list)
        array.append(info.toJsonObject());
    QJsonObject root;
    root.insert(QString::fromLatin1(Json_ExecutableInfo), array);
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

// Returns an empty list for broken text as well as for a valid empty array, so the caller cannot
// tell the two apart.
QList<ZibExecutableInfo> ZibExecutableInfo::listFromJsonString(const QString &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return {};
    // If the top level is an array, object() is empty and the key test below ends the reading.
    const QJsonObject root = document.object();
    const QString key = QString::fromLatin1(Json_ExecutableInfo);
    if (!root.contains(key))
        return {};
    QList<ZibExecutableInfo> list;
    const QJsonArray array = root.value(key).toArray();
    for (const QJsonValue &element : array) {
        // Other elements are dropped without a placeholder, so list positions can differ from
        // array positions.
        if (element.isObject())
            list.append(fromJsonObject(element.toObject()));
    }
    return list;
}

// Carries the JSON fields plus a localized typeString for display. The keys are separate literals,
// so a renamed Json_ constant does not reach this map.
QVariantMap ZibExecutableInfo::toVariantMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("type"), int(m_type));
    map.insert(QStringLiteral("typeString"), getTirggerDefaultName(m_type));
    map.insert(QStringLiteral("name"), m_name);
    map.insert(QStringLiteral("innerFunction"), m_innerFunction);
    map.insert(QStringLiteral("path"), m_path);
    map.insert(QStringLiteral("description"), m_description);
    map.insert(QStringLiteral("arguments"), m_arguments);
    map.insert(QStringLiteral("workingDirectory"), m_workingDirectory);
    map.insert(QStringLiteral("multiple"), m_multiple);
    return map;
}

// One-line form with the separator between the parts: with ", " it begins "(Trigger Type:
// TRG_Shutdown, name: ".
QString ZibExecutableInfo::toString(const QString &separator) const
{
    const auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    const QStringList parts {
        QStringLiteral("Trigger Type: ") + triggerTypeToString(m_type),
        QStringLiteral("name: ") + m_name,
        QStringLiteral("inner function: ") + flag(m_innerFunction),
        QStringLiteral("path: ") + m_path,
        QStringLiteral("description ") + m_description,
        QStringLiteral("arguments: ") + m_arguments,
        QStringLiteral("working directory: ") + m_workingDirectory,
        QStringLiteral("multiple: ") + flag(m_multiple),
    };
    return QStringLiteral("(") + parts.join(separator) + QStringLiteral(")");
}

} // namespace Nerot

/*
 * Declares the value that describes one scheduled action and exposes it to Qt's property system.
 * The stored fields can be read, written and observed as properties, while the default fields hold
 * what the predefined action of the same type would use, so that an edited field can be put back.
 * Static factories create the predefined actions, and static JSON functions convert single actions
 * and lists. Copying is written by hand because QObject forbids it, which allows use in QList,
 * QVariant and queued signals.
 */
#pragma once

#include "ZibDefs.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace Nerot {

// One action of a schedule trigger: a power action or a program to start. A QObject used as a value.
class ZibExecutableInfo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Nerot::ZibDefs::TriggerTypes type READ type WRITE setType NOTIFY typeChanged FINAL)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged FINAL)
    Q_PROPERTY(bool innerFunction READ innerFunction WRITE setInnerFunction NOTIFY innerFunctionChanged FINAL)
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged FINAL)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged FINAL)
    Q_PROPERTY(QString arguments READ arguments WRITE setArguments NOTIFY argumentsChanged FINAL)
    Q_PROPERTY(QString workingDirectory READ workingDirectory WRITE setWorkingDirectory NOTIFY
            workingDirectoryChanged FINAL)
    Q_PROPERTY(bool multiple READ multiple WRITE setMultiple NOTIFY multipleChanged FINAL)
    Q_PROPERTY(QString defaultPath READ defaultPath NOTIFY defaultPathChanged FINAL)
    Q_PROPERTY(QString defaultArguments READ defaultArguments NOTIFY defaultArgumentsChanged FINAL)
    Q_PROPERTY(QString defaultWorkingDirectory READ defaultWorkingDirectory WRITE setDefaultWorkingDirectory
            NOTIFY defaultWorkingDirectoryChanged FINAL)
public:
    using Factory = std::function<ZibExecutableInfo()>;

    // Untranslated name keys for localizedName(const QString &); they are not enumerator names,
    // which come from triggerTypeToString().
    static const char *const Def_Shutdown;
    static const char *const Def_Restart;
    static const char *const Def_Hibernate;
    static const char *const Def_Suspend;
    static const char *const Def_UserDefined;
    static const char *const Def_Undefined;
    // Key of the array around the list; the Json_ keys after it belong to each object inside that
    // array.
    static const char *const Json_ExecutableInfo;
    static const char *const Json_Type;
    static const char *const Json_Name;
    static const char *const Json_Path;
    static const char *const Json_Description;
    static const char *const Json_InnerFunction;
    static const char *const Json_Multiple;
    static const char *const Json_Arguments;
    static const char *const Json_WorkingDirectory;

    // Starts as an undefined action with empty defaults; no predefined values are looked up here.
    explicit ZibExecutableInfo(QObject *parent = nullptr);
    ZibExecutableInfo(const ZibExecutableInfo &other);
    ZibExecutableInfo &operator=(const ZibExecutableInfo &other);
    // Shared by the copy constructor, assignment and applyWithPredefinedInfo(). It keeps this
    // object's parent and connections and notifies its listeners.
    void copyFrom(const ZibExecutableInfo &other);

    [[nodiscard]] bool isMatch(const ZibExecutableInfo &other) const;
    // Compares content, not identity. QList::removeAll() relies on this in ZibExecuter, where the
    // entries are separate copies.
    bool operator==(const ZibExecutableInfo &other) const { return isMatch(other); }
    bool operator!=(const ZibExecutableInfo &other) const { return !isMatch(other); }
    void forceEmitAllSignals();

    [[nodiscard]] ZibDefs::TriggerTypes type() const { return m_type; }
    [[nodiscard]] QString name() const { return m_name; }
    [[nodiscard]] bool innerFunction() const { return m_innerFunction; }
    [[nodiscard]] QString path() const { return m_path; }
    [[nodiscard]] QString description() const { return m_description; }
    [[nodiscard]] QString arguments() const { return m_arguments; }
    [[nodiscard]] QString workingDirectory() const { return m_workingDirectory; }
    [[nodiscard]] bool multiple() const { return m_multiple; }
    [[nodiscard]] QString defaultPath() const { return m_defaultPath; }
    [[nodiscard]] QString defaultArguments() const { return m_defaultArguments; }
    [[nodiscard]] QString defaultWorkingDirectory() const { return m_defaultWorkingDirectory; }
    // Returns the stored name without a lookup: predefined actions were given their localized name
    // when built. The static overload with a key does the translating.
    [[nodiscard]] QString localizedName() const { return m_name; }

    void setType(ZibDefs::TriggerTypes type);
    void setName(const QString &name);
    void setInnerFunction(bool innerFunction);
    void setPath(const QString &path);
    void setDescription(const QString &description);
    void setArguments(const QString &arguments);
    void setWorkingDirectory(const QString &workingDirectory);
    void setMultiple(bool multiple);
    // The only default with a setter, since the predefined actions carry no working directory of
    // their own.
    void setDefaultWorkingDirectory(const QString &workingDirectory);

    [[nodiscard]] static ZibExecutableInfo getUndefinedInfo();
    [[nodiscard]] static ZibExecutableInfo getShutdownInfo();
    [[nodiscard]] static ZibExecutableInfo getRestartInfo();
    [[nodiscard]] static ZibExecutableInfo getHibernateInfo();
    [[nodiscard]] static ZibExecutableInfo getSuspendInfo();
    [[nodiscard]] static ZibExecutableInfo getUserDefinedInfo();
    [[nodiscard]] static QSharedPointer<const QMap<ZibDefs::TriggerTypes, Factory>> predefinedList();
    [[nodiscard]] static ZibExecutableInfo getInfo(ZibDefs::TriggerTypes type);
    [[nodiscard]] static QString localizedName(const QString &key);
    [[nodiscard]] static QSharedPointer<const QHash<QString, QString>> localizedNames();
    [[nodiscard]] static QString getTirggerDefaultName(ZibDefs::TriggerTypes type);
    [[nodiscard]] static QString triggerTypeToString(ZibDefs::TriggerTypes type);
    [[nodiscard]] static QList<ZibExecutableInfo> listFromJsonString(const QString &json);
    // Does not fail: an empty object gives an undefined action.
    [[nodiscard]] static ZibExecutableInfo fromJsonObject(const QJsonObject &object);
    [[nodiscard]] static QString listToJsonString(const QList<ZibExecutableInfo> &list);

    // To be called after setType() when the defaults should follow the new type. With false,
    // announcing the change is left to the caller.
    void initializeDefaultValues(bool emitSignals);
    Q_INVOKABLE void applyWithPredefinedInfo(Nerot::ZibDefs::TriggerTypes type);
    // The three calls below go through the ordinary setters, so they signal only if the value
    // really changes. They use the defaults as last computed, not those of a type set since.
    Q_INVOKABLE void setPathAsDefault();
    Q_INVOKABLE void setArgumentsAsDefault();
    Q_INVOKABLE void setWorkingDirectoryAsDefault();

    [[nodiscard]] QJsonObject toJsonObject() const;
    [[nodiscard]] QVariantMap toVariantMap() const;
    [[nodiscard]] QString toString(const QString &separator) const;

signals:
    // The stored properties signal from their setters on a real change, and from
    // forceEmitAllSignals() regardless of change.
    void typeChanged();
    void pathChanged();
    void nameChanged();
    void argumentsChanged();
    void innerFunctionChanged();
    void descriptionChanged();
    void multipleChanged();
    void defaultPathChanged();
    void defaultArgumentsChanged();
    void workingDirectoryChanged();
    void defaultWorkingDirectoryChanged();

private:
    [[nodiscard]] static ZibExecutableInfo makePowerInfo(
        ZibDefs::TriggerTypes type, const char *nameKey, const QString &command, const QString &description);

    // Can hold a number without an enumerator when read from JSON. A new stored field beside these
    // needs a place in copyFrom(), isMatch() and both JSON directions, or it is lost on copying or
    // saving.
    ZibDefs::TriggerTypes m_type = ZibDefs::TRG_Undefined;
    QString m_name;
    bool m_innerFunction = false;
    QString m_path;
    QString m_description;
    QString m_arguments;
    QString m_workingDirectory;
    bool m_multiple = false;
    // From here on the fields are derived from m_type: they are neither compared, nor copied, nor
    // saved.
    QString m_defaultPath;
    QString m_defaultArguments;
    QString m_defaultWorkingDirectory;
};

} // namespace Nerot

// Requires the public default and copy constructors above. ZibScheduler also registers the type by
// name at run time.
Q_DECLARE_METATYPE(Nerot::ZibExecutableInfo)

/*
 * Keeps a set of product texts as observable properties of a QObject. Readers take a value through
 * a getter or a property binding and follow its change signal; C++ code changes it through the
 * matching setter. The texts are independent of each other after construction, and nothing here
 * locks them, so use from several threads needs outside synchronisation.
 */
#pragma once

#include <QObject>
#include <QString>

namespace Pyra {

// Product facts: the application version and name, and the texts of the About page.
class JovVersionInfo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString productVersion READ productVersion NOTIFY productVersionChanged)
    Q_PROPERTY(QString companyName READ companyName NOTIFY companyNameChanged)
    Q_PROPERTY(QString description READ description NOTIFY descriptionChanged)
    Q_PROPERTY(QString copyright READ copyright NOTIFY copyrightChanged)
    Q_PROPERTY(QString productName READ productName NOTIFY productNameChanged)
    Q_PROPERTY(QString companyDomain READ companyDomain NOTIFY companyDomainChanged)
    Q_PROPERTY(QString productNameShort READ productNameShort NOTIFY productNameShortChanged)
public:
    explicit JovVersionInfo(QObject *parent = nullptr);

    // The maker's dotted domain; the application identifier is built from it.
    static const QString MakerDomain;

    [[nodiscard]] QString productVersion() const { return m_productVersion; }
    [[nodiscard]] QString companyName() const { return m_companyName; }
    [[nodiscard]] QString description() const { return m_description; }
    [[nodiscard]] QString copyright() const { return m_copyright; }
    [[nodiscard]] QString productName() const { return m_productName; }
    // Not tied to MakerDomain: setting one leaves the constant and the product name as they are.
    [[nodiscard]] QString companyDomain() const { return m_companyDomain; }
    [[nodiscard]] QString productNameShort() const { return m_productNameShort; }

    // The properties name no WRITE function and the setters are neither slots nor invokable, so
    // QML can bind to these texts but cannot change them.
    void setProductVersion(const QString &productVersion);
    void setCompanyName(const QString &companyName);
    void setDescription(const QString &description);
    void setCopyright(const QString &copyright);
    void setProductName(const QString &productName);
    void setCompanyDomain(const QString &companyDomain);
    void setProductNameShort(const QString &nameShort);

signals:
    // Sent only when the text really differs, and after it has been stored; the argument is the
    // new value.
    void productVersionChanged(QString productVersion);
    void companyNameChanged(QString companyName);
    void descriptionChanged(QString description);
    void copyrightChanged(QString copyright);
    void productNameChanged(QString productName);
    void companyDomainChanged(QString companyDomain);
    void productNameShortChanged(QString nameShort);

private:
    // Written by the constructor and the matching setter only, so the change signals cannot be
    // bypassed from outside.
    QString m_productVersion;
    QString m_companyName;
    QString m_description;
    QString m_copyright;
    QString m_productName;
    QString m_companyDomain;
    QString m_productNameShort;
};

} // namespace Pyra

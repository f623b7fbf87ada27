/*
 * Supplies the default product texts and lets C++ code replace them one at a time. The setters
 * share one helper, so they behave alike: compare, store, then notify.
 */
#include "JovVersionInfo.h"

#include "JovCommon.h"

namespace Pyra {

const QString JovVersionInfo::MakerDomain = QStringLiteral("morvane.com");

namespace {

const QString ProductNameShort = QStringLiteral("Vistrela");

// An equal value returns early, which keeps bindings and connected setters from signalling in
// circles. The field is assigned before the signal goes out, so a slot that calls the getter
// already reads the new text.
template<typename Signal>
void store(JovVersionInfo *info, QString &field, const QString &value, Signal signal)
{
    if (field == value)
        return;
    field = value;
    emit(info->*signal)(value);
}

} // namespace

// The company name and domain are not listed and start empty. The long product name is the
// converted maker domain followed directly by the short name; it is computed once here, so later
// changes to the short name do not reach it.
JovVersionInfo::JovVersionInfo(QObject *parent)
    : QObject(parent)
    , m_productVersion(QStringLiteral("3.0.0.0"))
    , m_description(QStringLiteral("Vistrela - Morvane Digital Signage App"))
    , m_copyright(QStringLiteral("Copyright (C) Morvane. All rights reserved."))
    , m_productName(QStringLiteral("%1%2").arg(JovCommon::getReverseDomainString(MakerDomain, true),
          ProductNameShort))
    , m_productNameShort(ProductNameShort)
{
}

void JovVersionInfo::setProductVersion(const QString &productVersion)
{
    store(this, m_productVersion, productVersion, &JovVersionInfo::productVersionChanged);
}

void JovVersionInfo::setCompanyName(const QString &companyName)
{
    store(this, m_companyName, companyName, &JovVersionInfo::companyNameChanged);
}

void JovVersionInfo::setDescription(const QString &description)
{
    store(this, m_description, description, &JovVersionInfo::descriptionChanged);
}

void JovVersionInfo::setCopyright(const QString &copyright)
{
    store(this, m_copyright, copyright, &JovVersionInfo::copyrightChanged);
}

void JovVersionInfo::setProductName(const QString &productName)
{
    store(this, m_productName, productName, &JovVersionInfo::productNameChanged);
}

void JovVersionInfo::setCompanyDomain(const QString &companyDomain)
{
    store(this, m_companyDomain, companyDomain, &JovVersionInfo::companyDomainChanged);
}

void JovVersionInfo::setProductNameShort(const QString &nameShort)
{
    store(this, m_productNameShort, nameShort, &JovVersionInfo::productNameShortChanged);
}

} // namespace Pyra

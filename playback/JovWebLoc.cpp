/*
 * Pulls the address out of a property-list link file. The entry point reads the file, looks at its
 * first bytes and hands the data to a binary or an XML reader, and either one returns the string
 * stored under "URL". The binary side goes through a small class that must be opened first and
 * then resolves object numbers to byte positions through an offset table; the XML side leaves the
 * parsing to tinyxml2. Failures end in an empty result, not in an error code, so a caller cannot
 * tell a broken file from one without an address.
 */
#include "JovWebLoc.h"

#include <QFile>
#include <QLoggingCategory>
#include <QString>

#include <tinyxml2.h>

Q_LOGGING_CATEGORY(lcWebLoc, "vistrela.playback.web")

namespace Pyra {

namespace {

// Link files are a few hundred bytes; anything far larger is not one.
constexpr qint64 MaxLinkFileSize = 1024 * 1024;

// A bounds-checked reader of the binary property-list format ("bplist00").
class BinaryPlist
{
public:
    // Keeps a reference, not a copy: the byte array must outlive the reader.
    explicit BinaryPlist(const QByteArray &data) : m_data(data) {}

    // Must succeed before the other methods are used. Until then m_count is 0, and header() turns
    // down every object number.
    bool open()
    {
        constexpr int TrailerSize = 32;
        if (m_data.size() < 8 + TrailerSize || !m_data.startsWith("bplist"))
            return false;
        // The last 32 bytes describe the file: byte 6 is the width of an offset, byte 7 the width
        // of an object reference, and from byte 8 on come three 8-byte numbers for the object
        // count, the top object and the start of the offset table.
        const qint64 trailer = m_data.size() - TrailerSize;
        m_offsetSize = quint8(m_data.at(trailer + 6));
        m_refSize = quint8(m_data.at(trailer + 7));
        quint64 count = 0, top = 0, table = 0;
        if (!readUInt(trailer + 8, 8, &count) || !readUInt(trailer + 16, 8, &top)
            || !readUInt(trailer + 24, 8, &table))
            return false;
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8)
            return false;
        // The count is held to the data size before it is multiplied by the offset width (at most
        // 8), so the product cannot wrap round and slip past the last test. The whole table must
        // end before the trailer.
        if (count == 0 || count > quint64(m_data.size()) || top >= count || table >= quint64(trailer)
            || table + count * m_offsetSize > quint64(trailer))
            return false;
        m_count = count;
        m_top = top;
        m_table = table;
        return true;
    }

    [[nodiscard]] quint64 top() const { return m_top; }

    // Keys and values of a dictionary object; false when the object is not one.
    bool dictionary(quint64 object, QList<quint64> *keys, QList<quint64> *values) const
    {
        // The payload holds all key references first and then all value references. With two
        // entries and 1-byte references, the keys lie at pos and pos + 1, their values at pos + 2
        // and pos + 3. On failure the lists may already hold some entries.
        qint64 pos = 0;
        quint64 size = 0;
        if (!header(object, 0xD, &pos, &size) || size > m_count)
            return false;
        for (quint64 i = 0; i < size; ++i) {
            quint64 key = 0, value = 0;
            if (!readUInt(pos + qint64(i * m_refSize), m_refSize, &key)
                || !readUInt(pos + qint64((size + i) * m_refSize), m_refSize, &value)
                || key >= m_count || value >= m_count)
                return false;
            keys->append(key);
            values->append(value);
        }
        return true;
    }

    // An ASCII or UTF-16 string object as text; false for any other object.
    bool string(quint64 object, QString *text) const
    {
        qint64 pos = 0;
        quint64 size = 0;
        if (header(object, 0x5, &pos, &size)) {
            if (pos + qint64(size) > m_data.size())
                return false;
            *text = QString::fromLatin1(m_data.constData() + pos, qsizetype(size));
            return true;
        }
        // Here the count is in 16-bit units, not bytes, high byte first: 00 41 becomes "A".
        // Comparing the count with the data size first keeps size * 2 from overflowing.
        if (header(object, 0x6, &pos, &size)) {
            if (size > quint64(m_data.size()) || pos + qint64(size * 2) > m_data.size())
                return false;
            QString result;
            result.reserve(qsizetype(size));
            for (quint64 i = 0; i < size; ++i) {
                const qint64 at = pos + qint64(i * 2);
                result.append(QChar(char16_t((quint8(m_data.at(at)) << 8) | quint8(m_data.at(at + 1)))));
            }
            *text = result;
            return true;
        }
        return false;
    }

private:
    bool readUInt(qint64 pos, int bytes, quint64 *value) const
    {
        // Reads a big-endian number, so 01 02 gives 258. The value is written only on success.
        if (pos < 0 || bytes < 1 || bytes > 8 || pos + bytes > m_data.size())
            return false;
        quint64 result = 0;
        for (int i = 0; i < bytes; ++i)
            result = (result << 8) | quint8(m_data.at(pos + i));
        *value = result;
        return true;
    }

    // Start of the payload and the element count of an object of the given type.
    bool header(quint64 object, int type, qint64 *pos, quint64 *size) const
    {
        // Goes from object number to offset to marker byte. The marker's high half is the type,
        // its low half the count: 53 is a string of 3 characters. A low half of 15 means the count
        // follows: 5F 10 14 is a string of 20 characters starting 3 bytes after the offset.
        quint64 offset = 0;
        if (object >= m_count || !readUInt(qint64(m_table + object * m_offsetSize), m_offsetSize, &offset)
            || offset >= m_table)
            return false;
        const quint8 marker = quint8(m_data.at(qint64(offset)));
        if ((marker >> 4) != type)
            return false;
        qint64 at = qint64(offset) + 1;
        quint64 count = marker & 0x0F;
        if (count == 0x0F) {
            // the length follows as an integer object of 1, 2, 4 or 8 bytes
            if (at >= m_data.size())
                return false;
            const quint8 intMarker = quint8(m_data.at(at));
            if ((intMarker >> 4) != 0x1 || (intMarker & 0x0F) > 3)
                return false;
            const int bytes = 1 << (intMarker & 0x0F);
            if (!readUInt(at + 1, bytes, &count))
                return false;
            at += 1 + bytes;
        }
        *pos = at;
        *size = count;
        return true;
    }

    const QByteArray &m_data;
    int m_offsetSize = 0;
    int m_refSize = 0;
    quint64 m_count = 0;
    quint64 m_top = 0;
    quint64 m_table = 0;
};

} // namespace

QByteArray JovWebLoc::getUrlFromWebloc(const QByteArray &path)
{
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcWebLoc) << "cannot open link file" << file.fileName();
        return {};
    }
    // Checked before readAll, so that an oversized file is never loaded into memory.
    if (file.size() > MaxLinkFileSize) {
        qCWarning(lcWebLoc) << "link file too large:" << file.fileName();
        return {};
    }
    const QByteArray data = file.readAll();
    if (data.startsWith("bplist"))
        return urlFromBinaryPlist(data);
    return urlFromXmlPlist(data);
}

QByteArray JovWebLoc::urlFromBinaryPlist(const QByteArray &data)
{
    BinaryPlist plist(data);
    QList<quint64> keys, values;
    if (!plist.open() || !plist.dictionary(plist.top(), &keys, &values)) {
        qCWarning(lcWebLoc) << "unreadable binary property list";
        return {};
    }
    // The first key that reads "URL" decides: if its value is no string, the result is empty and
    // later keys are not tried. Keys that are not strings are passed over.
    for (int i = 0; i < keys.size(); ++i) {
        QString key;
        if (!plist.string(keys.at(i), &key) || key != QLatin1String("URL"))
            continue;
        QString url;
        if (plist.string(values.at(i), &url))
            return url.toUtf8();
        return {};
    }
    return {};
}

QByteArray JovWebLoc::urlFromXmlPlist(const QByteArray &data)
{
    // With entity processing on, "a=1&amp;b=2" in the file comes out as "a=1&b=2", the form an
    // address needs.
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(data.constData(), size_t(data.size())) != tinyxml2::XML_SUCCESS) {
        qCWarning(lcWebLoc) << "unreadable XML property list:" << doc.ErrorStr();
        return {};
    }
    const tinyxml2::XMLElement *plist = doc.FirstChildElement("plist");
    if (!plist)
        return {};
    for (const tinyxml2::XMLElement *dict = plist->FirstChildElement(); dict; dict = dict->NextSiblingElement()) {
        // keys and values alternate inside the dictionary
        for (const tinyxml2::XMLElement *key = dict->FirstChildElement("key"); key;
             key = key->NextSiblingElement("key")) {
            const char *text = key->GetText();
            if (!text || qstrcmp(text, "URL") != 0)
                continue;
            // The value is whatever element directly follows the key. If that is not a filled
            // "string" element the search ends, as in the binary reader.
            const tinyxml2::XMLElement *value = key->NextSiblingElement();
            if (!value || qstrcmp(value->Name(), "string") != 0 || !value->GetText())
                return {};
            // The text belongs to doc, which is destroyed on return, so it is copied here.
            return QByteArray(value->GetText());
        }
    }
    return {};
}

} // namespace Pyra

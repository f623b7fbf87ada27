/*
 * Builds the bytes of link files that hold one URL, in the binary and in the XML form of a
 * property list. The binary form is put together from bigEndian() and plistString(), while the XML
 * form is plain text around the URL.
 */
#pragma once

#include <QByteArray>
#include <QList>

// Property-list link files as the tests need them.
namespace WebLinkFixtures {

// Highest byte first: 258 in 2 bytes gives 01 02. Bits beyond the given width are dropped.
inline QByteArray bigEndian(quint64 value, int bytes)
{
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i)
        out += char((value >> (8 * i)) & 0xFF);
    return out;
}

// An ASCII string object; lengths of 15 and more follow the marker as an integer object.
inline QByteArray plistString(const QByteArray &text)
{
    QByteArray out;
    // The low half of the marker holds the length, and 15 there means that a length object
    // follows. "URL" starts with 53, 20 characters with 5F 10 14, 300 characters with 5F 11 01 2C.
    // Two bytes carry lengths up to 65535.
    if (text.size() < 15) {
        out += char(0x50 | text.size());
    } else if (text.size() < 256) {
        out += char(0x5F);
        out += char(0x10);
        out += bigEndian(quint64(text.size()), 1);
    } else {
        out += char(0x5F);
        out += char(0x11);
        out += bigEndian(quint64(text.size()), 2);
    }
    return out + text;
}

// A binary property list holding the dictionary {URL: url}.
inline QByteArray binaryWebloc(const QByteArray &url)
{
    QByteArray data("bplist00");
    // Start of each object in order of its number: dictionary 0 at 8, key 1 at 11, URL 2 at 15.
    QList<int> offsets;
    offsets << int(data.size());
    // A dictionary of one pair, followed by the object numbers of its key and its value.
    data += char(0xD1);
    data += char(1);
    data += char(2);
    offsets << int(data.size());
    data += plistString("URL");
    offsets << int(data.size());
    data += plistString(url);
    // Every object starts before the table, so one byte per offset is enough while the table
    // itself starts below 256.
    const int offsetSize = data.size() < 256 ? 1 : 2;
    const int table = int(data.size());
    for (int offset : offsets)
        data += bigEndian(quint64(offset), offsetSize);
    // The trailer is 32 bytes long: 6 unused, offset size, reference size, then object count, root
    // object and table position in 8 bytes each.
    data += QByteArray(6, '\0');
    data += char(offsetSize);
    data += char(1);
    data += bigEndian(3, 8);
    data += bigEndian(0, 8);
    data += bigEndian(quint64(table), 8);
    return data;
}

// The URL goes in as it is, so a caller with "&" or "<" in it has to pass it escaped.
inline QByteArray xmlWebloc(const QByteArray &url)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n\t<key>URL</key>\n\t<string>"
        + url + "</string>\n</dict>\n</plist>\n";
}

} // namespace WebLinkFixtures

/*
 * Writes, reads and deletes the property list that tells launchd to start a program at login.
 * getPListPath derives the file's place from the label, and an empty label makes save, read and
 * remove fail before they touch the disk. save builds the XML in memory and writes it in one go;
 * read parses the file and fills the fields from the keys it knows, including the label, which
 * then decides the path of later calls.
 */
#include "MacOSAutoStart.h"

#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <tinyxml2.h>

namespace {

// Without the opening and closing marks, because tinyxml2 puts them around an unknown node when it
// prints.
const char *const PListDocType = "DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                 "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"";

// A property list dictionary is a flat run of elements in which each key is followed by its value,
// so the two must be added together and in this order.
void addString(tinyxml2::XMLElement *dict, const char *key, const QString &value)
{
    dict->InsertNewChildElement("key")->SetText(key);
    dict->InsertNewChildElement("string")->SetText(value.toUtf8().constData());
}

QString textOf(const tinyxml2::XMLElement *element)
{
    // GetText gives null for an element without text, which becomes an empty string here.
    const char *text = element->GetText();
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace

MacOSAutoStart::MacOSAutoStart(const QString &label)
    : m_label(label)
{
}

QString MacOSAutoStart::getPListPath() const
{
    if (m_label.isEmpty())
        return {};
    // Both values go into one arg call, so a percent sign with a digit inside the home path is not
    // taken for a placeholder.
    return QStringLiteral("%1/Library/LaunchAgents/%2.plist")
        .arg(QStandardPaths::writableLocation(QStandardPaths::HomeLocation), m_label);
}

bool MacOSAutoStart::save()
{
    const QString path = getPListPath();
    if (path.isEmpty())
        return false;

    tinyxml2::XMLDocument doc;
    // The XML declaration has to come first in the document, and the document type before the root
    // element.
    doc.InsertEndChild(doc.NewDeclaration());
    doc.InsertEndChild(doc.NewUnknown(PListDocType));
    tinyxml2::XMLElement *plist = doc.NewElement("plist");
    plist->SetAttribute("version", "1.0");
    doc.InsertEndChild(plist);
    tinyxml2::XMLElement *dict = plist->InsertNewChildElement("dict");
    addString(dict, "Label", m_label);
    addString(dict, "LimitLoadToSessionType", QStringLiteral("Aqua"));
    addString(dict, "Program", m_programPath);
    // launchd passes this array on as the argument vector, whose first entry is by custom the
    // program's own name. The list is written as given, without adding the program path.
    if (!m_arguments.isEmpty()) {
        dict->InsertNewChildElement("key")->SetText("ProgramArguments");
        tinyxml2::XMLElement *array = dict->InsertNewChildElement("array");
        for (const QString &argument : m_arguments)
            array->InsertNewChildElement("string")->SetText(argument.toUtf8().constData());
    }
    dict->InsertNewChildElement("key")->SetText("RunAtLoad");
    // A property list boolean is an empty element whose name is the value.
    dict->InsertNewChildElement(m_autoStart ? "true" : "false");

    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);

    // a temporary file renamed over the agent: a failed write never leaves a broken agent
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // CStrSize counts the terminating null, which must not get into the file.
    const qint64 size = printer.CStrSize() - 1;
    if (file.write(printer.CStr(), size) != size) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool MacOSAutoStart::read()
{
    const QString path = getPListPath();
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(bytes.constData(), size_t(bytes.size())) != tinyxml2::XML_SUCCESS)
        return false;
    const tinyxml2::XMLElement *plist = doc.FirstChildElement("plist");
    const tinyxml2::XMLElement *dict = plist ? plist->FirstChildElement("dict") : nullptr;
    // A dictionary without a single key counts as unreadable and leaves the fields untouched.
    if (!dict || !dict->FirstChildElement("key"))
        return false;

    // Visits the keys directly inside the dictionary, not those nested deeper. Unknown keys are
    // passed over, and a field whose key is absent keeps its value.
    for (const tinyxml2::XMLElement *key = dict->FirstChildElement("key"); key;
         key = key->NextSiblingElement("key")) {
        const QString name = textOf(key);
        if (name.compare(QLatin1String("Label"), Qt::CaseInsensitive) == 0) {
            if (const tinyxml2::XMLElement *value = key->NextSiblingElement("string"))
                m_label = textOf(value);
        } else if (name.compare(QLatin1String("Program"), Qt::CaseInsensitive) == 0) {
            if (const tinyxml2::XMLElement *value = key->NextSiblingElement("string"))
                m_programPath = textOf(value);
        } else if (name.compare(QLatin1String("RunAtLoad"), Qt::CaseInsensitive) == 0) {
            // Takes the next element whatever its name: true switches the start on, another name
            // switches it off.
            if (const tinyxml2::XMLElement *value = key->NextSiblingElement())
                m_autoStart
                    = QString::fromUtf8(value->Name()).compare(QLatin1String("true"), Qt::CaseInsensitive)
                    == 0;
        } else if (name.compare(QLatin1String("ProgramArguments"), Qt::CaseInsensitive) == 0) {
            if (const tinyxml2::XMLElement *array = key->NextSiblingElement("array")) {
                for (const tinyxml2::XMLElement *item = array->FirstChildElement("string"); item;
                     item = item->NextSiblingElement("string"))
                    m_arguments << textOf(item);
            }
        }
    }
    return true;
}

// Deletes the file only; also false when there is no such file.
bool MacOSAutoStart::remove()
{
    const QString path = getPListPath();
    return !path.isEmpty() && QFile::remove(path);
}

// The translation catalogues are complete: every entry is translated (none
// unfinished, none kept after its text left the sources), keeps the source's
// placeholders and accelerator, and keeps its leading and trailing blanks.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// One message of a .ts catalogue, together with the name of the context it appears in.
struct Entry {
    QString context;
    QString source;
    QString type; // the translation's type attribute: unfinished, obsolete, vanished
    QStringList translations; // one, or one per numerus form
};

// Walks the XML as a stream. A context's name applies to the messages after it, and each message
// start resets entry to that context. The translation's type attribute is read, then everything up
// to its end tag: numerusform texts become one translation each, otherwise all character text
// becomes a single translation. An entry is added at each message end tag. A parse error goes into
// *error when one is given, and the entries read before it are still returned.
QList<Entry> readCatalogue(const QByteArray& xml, QString* error)
{
    QList<Entry> entries;
    QXmlStreamReader reader(xml);
    QString context;
    Entry entry;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const auto name = reader.name();
            if (name == QLatin1String("context")) {
                // The name is cleared at each context start, so a message that comes before a name
                // gets an empty context.
                context.clear();
            } else if (name == QLatin1String("name")) {
                context = reader.readElementText();
            } else if (name == QLatin1String("message")) {
                entry = Entry { context, {}, {}, {} };
            } else if (name == QLatin1String("source")) {
                entry.source = reader.readElementText();
            } else if (name == QLatin1String("translation")) {
                entry.type = reader.attributes().value(QLatin1String("type")).toString();
                // Either plain text or numerus forms inside.
                QString text;
                // The character text gathered here includes the blanks between numerusform
                // elements, but it is used only when no numerusform was found.
                while (!reader.atEnd()) {
                    reader.readNext();
                    if (reader.isCharacters())
                        text += reader.text();
                    else if (reader.isStartElement() && reader.name() == QLatin1String("numerusform"))
                        entry.translations << reader.readElementText();
                    else if (reader.isEndElement() && reader.name() == QLatin1String("translation"))
                        break;
                }
                if (entry.translations.isEmpty())
                    entry.translations << text;
            }
        } else if (reader.isEndElement() && reader.name() == QLatin1String("message")) {
            entries << entry;
        }
    }
    if (reader.hasError() && error)
        *error = reader.errorString();
    return entries;
}

// What is wrong with one entry, empty when nothing is.
QStringList faults(const Entry& e)
{
    QStringList found;
    const QString where = e.context + QStringLiteral(" \"") + e.source + QStringLiteral("\": ");
    if (!e.type.isEmpty())
        found << where + e.type;
    // Placeholders are compared as sorted sets of distinct %digits and %n, so order and repeats do
    // not matter. For example, "Item %1 of %2" gives {%1, %2} but "Artikel %1" gives {%1}, so that
    // pair is a fault.
    static const QRegularExpression placeholder(QStringLiteral("%(\\d+|n)"));
    const auto placeholders = [](const QString& text) {
        QStringList all;
        for (const QRegularExpressionMatch& m : placeholder.globalMatch(text))
            all << m.captured(0);
        all.sort();
        all.removeDuplicates();
        return all;
    };
    // Escaped "&&" is removed before counting, so "&Save" counts 1 and "Speichern" 0.
    const auto accelerators = [](QString text) { return text.remove(QStringLiteral("&&")).count(QLatin1Char('&')); };
    const auto leading = [](const QString& text) { return !text.isEmpty() && text.front().isSpace(); };
    const auto trailing = [](const QString& text) { return !text.isEmpty() && text.back().isSpace(); };
    for (const QString& t : e.translations) {
        if (t.trimmed().isEmpty()) {
            found << where + QStringLiteral("empty");
            continue;
        }
        if (placeholders(t) != placeholders(e.source))
            found << where + QStringLiteral("placeholders differ in \"%1\"").arg(t);
        if (accelerators(t) != accelerators(e.source))
            found << where + QStringLiteral("accelerators differ in \"%1\"").arg(t);
        // Only whether a blank is present at each end is compared, not how many there are.
        if (leading(t) != leading(e.source) || trailing(t) != trailing(e.source))
            found << where + QStringLiteral("blanks at the ends differ in \"%1\"").arg(t);
    }
    return found;
}

QStringList catalogues()
{
    // The catalogues are read from the source tree, taking every .ts file in translations.
    const QDir dir(QStringLiteral(QUILLET_SOURCE_DIR "/translations"));
    QStringList paths;
    for (const QString& name : dir.entryList({ QStringLiteral("*.ts") }, QDir::Files))
        paths << dir.filePath(name);
    return paths;
}

} // namespace

TEST(TranslationCatalogue, EveryEntryIsTranslatedWhole)
{
    const QStringList paths = catalogues();
    ASSERT_FALSE(paths.isEmpty());
    for (const QString& path : paths) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
        QString error;
        const QList<Entry> entries = readCatalogue(file.readAll(), &error);
        ASSERT_TRUE(error.isEmpty()) << qPrintable(path + QStringLiteral(": ") + error);
        // The German catalogue covers the whole program, far more than the menus.
        EXPECT_GT(entries.size(), 200) << qPrintable(path);
        QStringList found;
        for (const Entry& e : entries)
            found << faults(e);
        EXPECT_TRUE(found.isEmpty()) << qPrintable(path + QStringLiteral(":\n") + found.join(QLatin1Char('\n')));
    }
}

TEST(TranslationCatalogue, TheCheckFindsEachFault)
{
    // Each message carries one kind of fault, except "Fine %1", which has none.
    const QByteArray xml = R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Sample</name>
    <message><source>Open</source><translation type="unfinished"></translation></message>
    <message><source>Gone</source><translation type="vanished">Weg</translation></message>
    <message><source>Item %1 of %2</source><translation>Artikel %1</translation></message>
    <message><source>&amp;Save</source><translation>Speichern</translation></message>
    <message><source> Ready </source><translation>Bereit</translation></message>
    <message><source>Fine %1</source><translation>Gut %1</translation></message>
    <message numerus="yes"><source>%n bid(s)</source><translation>
        <numerusform>%n Gebot</numerusform><numerusform>Gebote</numerusform></translation></message>
</context>
</TS>
)";
    QString error;
    const QList<Entry> entries = readCatalogue(xml, &error);
    ASSERT_TRUE(error.isEmpty()) << qPrintable(error);
    // There are seven message elements, so seven entries are expected.
    ASSERT_EQ(entries.size(), 7);
    const struct {
        int index;
        const char* fault; // part of the fault found, or nullptr for none
    } cases[] = {
        { 0, "unfinished" },
        { 1, "vanished" },
        { 2, "placeholders differ" },
        { 3, "accelerators differ" },
        { 4, "blanks at the ends differ" },
        { 5, nullptr },
        { 6, "placeholders differ in \"Gebote\"" },
    };
    for (const auto& c : cases) {
        const QStringList found = faults(entries.at(c.index));
        if (!c.fault) {
            EXPECT_TRUE(found.isEmpty()) << qPrintable(found.join(QLatin1Char('\n')));
            continue;
        }
        EXPECT_TRUE(found.join(QLatin1Char('\n')).contains(QString::fromUtf8(c.fault)))
            << c.index << ": " << qPrintable(found.join(QLatin1Char('\n')));
    }
}

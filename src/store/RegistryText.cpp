/*
 * Converts between a SettingsStore tree and REGEDIT4 text. exportTree walks the keys depth first
 * from the root through exportKey, writing one bracketed line per key and one valueLine per value.
 * importText reads the lines back, joins lines continued with a backslash, and hands each key or
 * value line to a Reader. The Reader remembers the current key and writes into the store. All of
 * this runs in one transaction that commits only when every line has parsed. Texts that a quoted
 * line could not carry go as UTF-8 hex with a closing NUL.
 */
#include "store/RegistryText.h"

#include <QStringList>
#include <optional>

namespace quillet::RegistryText {
namespace {

const QString kHeader = QStringLiteral("REGEDIT4");
const QString kRootName = QStringLiteral("HKEY_CURRENT_USER");

bool needsHex(const QString& text)
{
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // Any C0 or C1 control character, U+2028, U+2029 or surrogate half sends the text to the
        // hex(1): form. A surrogate half appears for every character outside the Basic
        // Multilingual Plane.
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029 || ch.isSurrogate())
            return true;
    }
    return false;
}

QString quoted(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar ch : text) {
        // Only backslash and quote are escaped; readQuoted undoes this by taking whatever follows
        // a backslash as it is.
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('"'))
            out += QLatin1Char('\\');
        out += ch;
    }
    return out + QLatin1Char('"');
}

QString hexBytes(const QByteArray& bytes)
{
    QStringList parts;
    for (const char c : bytes)
        parts << QStringLiteral("%1").arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0'));
    return parts.join(QLatin1Char(','));
}

QString textData(const QString& text)
{
    // The closing NUL is dropped again by textFromHex on import; e.g. "A\n" gives 41,0a,00.
    return QStringLiteral("hex(1):") + hexBytes(text.toUtf8() + QByteArray(1, '\0'));
}

void exportKey(const SettingsStore& store, const QString& path, QString& out)
{
    const QList<SettingsStore::Value> values = store.valuesOf(path);
    // The root gets a key line only when it holds values. Every other key gets a line even when
    // empty, so empty keys come back on import.
    if (!path.isEmpty() || !values.isEmpty()) {
        out += QLatin1Char('[') + kRootName + (path.isEmpty() ? QString() : QLatin1Char('\\') + path)
            + QStringLiteral("]\n");
        for (const auto& value : values)
            out += valueLine(value) + QLatin1Char('\n');
        out += QLatin1Char('\n');
    }
    // subkeys returns names in NOCASE order, which gives the export its case-insensitive ordering.
    for (const QString& sub : store.subkeys(path))
        exportKey(store, path.isEmpty() ? sub : path + QLatin1Char('\\') + sub, out);
}

// Reads a quoted text at pos (just after the opening quote); moves pos past the closing quote.
std::optional<QString> readQuoted(const QString& line, qsizetype& pos)
{
    QString text;
    while (pos < line.size()) {
        const QChar ch = line[pos++];
        if (ch == QLatin1Char('"'))
            return text;
        if (ch == QLatin1Char('\\')) {
            if (pos >= line.size())
                return std::nullopt;
            text += line[pos++];
        } else {
            text += ch;
        }
    }
    return std::nullopt;
}

std::optional<QByteArray> readHex(const QString& data)
{
    QByteArray bytes;
    // Blanks are dropped first, so "41, 42" reads the same as "41,42"; empty data gives zero
    // bytes.
    const QString compact = QString(data).remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
    if (compact.isEmpty())
        return bytes;
    for (const QString& part : compact.split(QLatin1Char(','))) {
        bool ok = false;
        const uint byte = part.toUInt(&ok, 16);
        // Each part must be one or two hex digits. An empty part from a doubled or trailing comma
        // fails toUInt, and "100" is too long.
        if (!ok || part.size() > 2 || byte > 0xFF)
            return std::nullopt;
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

QString textFromHex(QByteArray bytes)
{
    // Only one trailing NUL is dropped; inner NULs stay in the text, and readText later cuts at
    // the first one.
    if (bytes.endsWith('\0'))
        bytes.chop(1);
    return QString::fromUtf8(bytes);
}

struct Reader {
    SettingsStore& store;
    std::optional<QString> key;

    // Empty on success, else the reason.
    QString keyLine(const QString& line)
    {
        if (!line.endsWith(QLatin1Char(']')))
            return QStringLiteral("a key line must end with ]");
        // Strips the brackets: "[HKCU\Pref]" gives "HKCU\Pref".
        QString path = line.mid(1, line.size() - 2);
        if (path.startsWith(QLatin1Char('-')))
            return QStringLiteral("deleting keys is not supported");
        const QStringList parts = path.split(QLatin1Char('\\'));
        const QString root = parts.first();
        // The root may be spelled out or abbreviated, in any letter case; everything after it is
        // the store path.
        if (root.compare(kRootName, Qt::CaseInsensitive) != 0
            && root.compare(QLatin1String("HKCU"), Qt::CaseInsensitive) != 0)
            return QStringLiteral("only keys under HKEY_CURRENT_USER can be read");
        path = parts.mid(1).join(QLatin1Char('\\'));
        for (const QString& name : parts.mid(1)) {
            if (name.size() > 255)
                return QStringLiteral("a key name is longer than 255 characters");
        }
        // A key line naming only the root selects the root without creating anything.
        if (!path.isEmpty())
            store.createKey(path);
        // key stays set for the value lines that follow, until the next key line.
        key = path;
        return {};
    }

    QString valueLine(const QString& line)
    {
        if (!key)
            return QStringLiteral("a value before any key");
        qsizetype pos = 0;
        QString name;
        // @ names the default value, kept under the empty name, as valueLine writes it.
        if (line.startsWith(QLatin1Char('@'))) {
            pos = 1;
        } else if (line.startsWith(QLatin1Char('"'))) {
            pos = 1;
            const auto read = readQuoted(line, pos);
            if (!read)
                return QStringLiteral("the value name has no closing quote");
            name = *read;
        } else {
            return QStringLiteral("not a key, a value or a comment");
        }
        while (pos < line.size() && line[pos].isSpace())
            ++pos;
        if (pos >= line.size() || line[pos] != QLatin1Char('='))
            return QStringLiteral("= expected after the value name");
        const QString data = line.mid(pos + 1).trimmed();
        if (data.startsWith(QLatin1Char('"'))) {
            qsizetype at = 1;
            const auto text = readQuoted(data, at);
            // Anything other than blanks after the closing quote is refused.
            if (!text || !data.mid(at).trimmed().isEmpty())
                return QStringLiteral("the text value is not one quoted text");
            store.writeText(*key, name, *text);
        } else if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
            const QString digits = data.mid(6);
            bool ok = false;
            const uint number = digits.toUInt(&ok, 16);
            // The size check refuses more than eight digits even when the value fits, e.g.
            // "000000001".
            if (!ok || digits.isEmpty() || digits.size() > 8)
                return QStringLiteral("dword: wants 1 to 8 hex digits");
            store.writeNumber(*key, name, number);
        } else if (data.startsWith(QLatin1String("hex(1):"), Qt::CaseInsensitive)
            || data.startsWith(QLatin1String("hex(2):"), Qt::CaseInsensitive)) {
            const auto bytes = readHex(data.mid(7));
            if (!bytes)
                return QStringLiteral("hex bytes expected");
            // Both prefixes are seven characters long, and character 4 is the digit that tells
            // them apart.
            if (data.at(4) == QLatin1Char('1'))
                store.writeText(*key, name, textFromHex(*bytes));
            else
                store.writeExpandableText(*key, name, textFromHex(*bytes));
        } else {
            return QStringLiteral("unsupported value type");
        }
        return {};
    }
};

} // namespace

QString valueLine(const SettingsStore::Value& value)
{
    const QString name = value.name.isEmpty() ? QStringLiteral("@") : quoted(value.name);
    switch (value.kind) {
    case SettingsStore::ValueKind::Number:
        // Numbers always take eight zero-padded hex digits, e.g. 42 gives dword:0000002a.
        return name + QStringLiteral("=dword:%1").arg(value.number, 8, 16, QLatin1Char('0'));
    case SettingsStore::ValueKind::ExpandText:
        // Expandable text always goes as hex; replacing character 4 turns "hex(1):" into
        // "hex(2):".
        return name + QLatin1Char('=') + textData(value.text).replace(4, 1, QLatin1Char('2'));
    case SettingsStore::ValueKind::Text:
        break;
    }
    return name + QLatin1Char('=') + (needsHex(value.text) ? textData(value.text) : quoted(value.text));
}

QString exportTree(const SettingsStore& store)
{
    QString out = kHeader + QStringLiteral("\n\n");
    exportKey(store, QString(), out);
    return out;
}

bool importText(SettingsStore& store, const QString& text, QString* error)
{
    const auto failAt = [&](int lineNumber, const QString& reason) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(lineNumber).arg(reason);
        return false;
    };
    // CRLF line ends become LF before the split, so both kinds of file read the same.
    QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
    // Any early return destroys the transaction without a commit, which rolls back every write
    // already made.
    SettingsStore::Transaction transaction(store);
    Reader reader { store, std::nullopt };
    bool headerSeen = false;
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNumber = i + 1;
        QString line = lines[i].trimmed();
        // A byte order mark before the header is ignored.
        if (i == 0 && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        // Blank lines and lines starting with a semicolon are skipped anywhere, even before the
        // header.
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (!headerSeen) {
            if (line != kHeader)
                return failAt(lineNumber, QStringLiteral("REGEDIT4 expected"));
            headerSeen = true;
            continue;
        }
        // Long hex data goes on over lines ending in a backslash (no other
        // line can end in one: texts end in a quote, keys in a bracket).
        while (line.endsWith(QLatin1Char('\\')) && i + 1 < lines.size()) {
            line.chop(1);
            // An error in a joined run is reported at the line number of its first line.
            line += lines[++i].trimmed();
        }
        const QString reason = line.startsWith(QLatin1Char('[')) ? reader.keyLine(line) : reader.valueLine(line);
        if (!reason.isEmpty())
            return failAt(lineNumber, reason);
    }
    // Text holding only blanks and comments has no header, so it fails too.
    if (!headerSeen)
        return failAt(1, QStringLiteral("REGEDIT4 expected"));
    // The commit can fail after every line has parsed; the error then points at the last line.
    if (!transaction.commit())
        return failAt(static_cast<int>(lines.size()), QStringLiteral("the store could not be written"));
    return true;
}

} // namespace quillet::RegistryText

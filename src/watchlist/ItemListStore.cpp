#include "watchlist/ItemListStore.h"

#include "common/HexDigit.h"

#include <QCryptographicHash>

namespace quillet::ItemListStore {

namespace {

const QString kEmptyItemKey = QStringLiteral("%");
// Prefix of the name of an item whose encoded name is too long for a key name;
// such an item is read back from its "Item" value.
const QString kHashedPrefix = QStringLiteral("%%");
constexpr qsizetype kMaxKeyName = 255;

bool keptAsIs(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
}

} // namespace

QString keyName(const QString& itemNumber)
{
    if (itemNumber.isEmpty())
        return kEmptyItemKey;
    static constexpr char kHex[] = "0123456789ABCDEF";
    QString name;
    const QByteArray bytes = itemNumber.toUtf8();
    name.reserve(bytes.size());
    for (const char c : bytes) {
        if (keptAsIs(c)) {
            name.append(QLatin1Char(c));
        } else {
            const auto byte = static_cast<unsigned char>(c);
            name.append(QLatin1Char('%'));
            name.append(QLatin1Char(kHex[byte >> 4]));
            name.append(QLatin1Char(kHex[byte & 0x0F]));
        }
    }
    if (name.size() > kMaxKeyName)
        return kHashedPrefix + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    // The item number itself when nothing was escaped: shared, not a copy per row.
    return name == itemNumber ? itemNumber : name;
}

QString itemNumber(const QString& keyName)
{
    if (keyName == kEmptyItemKey)
        return {};
    if (!keyName.contains(QLatin1Char('%')))
        return keyName; // a plain number, as most are
    // A name written by hand may hold anything; only well-formed escapes are undone.
    const QByteArray bytes = keyName.toUtf8();
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) == '%' && i + 2 < bytes.size() && hexDigitValue(bytes.at(i + 1)) >= 0
            && hexDigitValue(bytes.at(i + 2)) >= 0) {
            out.append(static_cast<char>(hexDigitValue(bytes.at(i + 1)) * 16 + hexDigitValue(bytes.at(i + 2))));
            i += 2;
        } else {
            out.append(bytes.at(i));
        }
    }
    return QString::fromUtf8(out);
}

bool isHashedKeyName(const QString& keyName)
{
    return keyName.startsWith(kHashedPrefix);
}

} // namespace quillet::ItemListStore

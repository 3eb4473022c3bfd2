#include "watchlist/GroupName.h"

namespace quillet::GroupName {

QString cleaned(const QString& typed)
{
    QString name = typed.simplified();
    if (name.size() > kMaxLength) {
        name.truncate(kMaxLength);
        // A cut may leave a blank at the end, or half of a surrogate pair.
        if (name.back().isHighSurrogate())
            name.chop(1);
        name = name.trimmed();
    }
    return name;
}

QString key(const QString& name)
{
    return cleaned(name).toCaseFolded();
}

} // namespace quillet::GroupName

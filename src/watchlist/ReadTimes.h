#pragma once
// When each watched item's page was last read successfully, as the site's
// clock showed at the moment the page was asked for. An auction counts as won
// only from a read asked for after its end: until then a rival may still
// have outbid the user.
#include <QDateTime>
#include <QHash>
#include <QString>
#include <optional>

namespace quillet {

class ReadTimes final {
public:
    void record(const QString& item, const QDateTime& askedAtSiteTime) { m_times.insert(item, askedAtSiteTime); }
    void forget(const QString& item) { m_times.remove(item); }
    std::optional<QDateTime> lastRead(const QString& item) const
    {
        const auto found = m_times.constFind(item);
        if (found == m_times.constEnd())
            return std::nullopt;
        return *found;
    }

private:
    QHash<QString, QDateTime> m_times;
};

} // namespace quillet

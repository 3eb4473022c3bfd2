#pragma once
// Store set-up shared by tests that start the program: which site it talks to.
#include <QString>

namespace quillet {
class SettingsStore;
}

namespace quillet::test {

// Points every site role the program fetches from (item pages, time, bids,
// sign-in, search) at base, so no test ever reaches a real host. Also stores
// favourable browser settings, as after a first start.
void pointSitesAt(SettingsStore& store, const QString& base);
// An address where nothing listens: every download fails at once.
inline QString closedSite()
{
    return QStringLiteral("http://127.0.0.1:9");
}
// Writes bytes to a new file and returns its path.
QString writeFile(const QString& path, const QByteArray& bytes);

} // namespace quillet::test

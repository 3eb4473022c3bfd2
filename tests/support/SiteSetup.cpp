#include "SiteSetup.h"

#include "store/KeyLayout.h"
#include "store/SettingsStore.h"

#include <QFile>

namespace quillet::test {

void pointSitesAt(SettingsStore& store, const QString& base)
{
    for (const char* role : {"Item", "Time", "Bid", "SignIn", "Search"})
        store.writeText(Keys::kSites, QString::fromLatin1(role), base);
}

QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

} // namespace quillet::test

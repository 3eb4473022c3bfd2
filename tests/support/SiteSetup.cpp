#include "SiteSetup.h"

#include "store/KeyLayout.h"
#include "store/SettingsStore.h"

#include <QFile>

namespace quillet::test {

void pointSitesAt(SettingsStore& store, const QString& base)
{
    for (const char* role : { "Item", "Time", "Bid", "SignIn", "Search" })
        store.writeText(Keys::kSites, QString::fromLatin1(role), base);
    // A store made for a test run is one the program has already corrected:
    // no browser settings warning unless a test asks for one.
    store.writeNumber(Keys::kInternetSettings, QStringLiteral("WarnOnPostRedirect"), 0);
    store.writeNumber(Keys::kInternetSettings, QStringLiteral("WarnonZoneCrossing"), 0);
    store.writeNumber(Keys::kInternetSettings, QStringLiteral("SecureProtocols"), 0x800 | 0x2000);
}

QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

} // namespace quillet::test

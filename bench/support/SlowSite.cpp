/*
 * Builds a simulated site from the long-list seed and makes every page wait pageMs before
 * answering. It then starts the site and writes the same list into the store, pointed at the port
 * the server returned. Any failure leaves a message in m_error and ends setup early.
 */
#include "support/SlowSite.h"

#include "SeedLoader.h"
#include "store/SettingsStore.h"
#include "support/LongList.h"

#include <climits>

namespace quillet::bench {

SlowLongListSite::SlowLongListSite(int rows, int pageMs, const QString& storePath)
{
    if (!sitesim::loadSeed(m_site, longListSeed(rows), &m_error))
        return;
    m_site.faults.add({ QStringLiteral("/"), sitesim::FaultMode::Hang, INT_MAX, pageMs });
    m_server = std::make_unique<sitesim::SiteServer>(m_site);
    const int port = m_server->start(0);
    if (port < 0) {
        m_error = QStringLiteral("the simulator did not start");
        return;
    }
    SettingsStore store(storePath);
    storeLongList(store, rows, QStringLiteral("http://127.0.0.1:%1").arg(port));
}

SlowLongListSite::~SlowLongListSite()
{
    // stop checks m_server, so destruction also works when the constructor returned before
    // creating the server.
    stop();
}

void SlowLongListSite::stop()
{
    if (m_server)
        m_server->stop();
}

} // namespace quillet::bench

#pragma once
// The long list on a simulated site that answers every page after a pause,
// and the same list in the program's store: what the launch benchmarks run
// the program against.
#include "Site.h"
#include "SiteServer.h"

#include <QString>
#include <memory>

namespace quillet::bench {

class SlowLongListSite final {
public:
    // rows auctions, every page answered after pageMs; the list goes into the
    // store at storePath, pointed at the site.
    SlowLongListSite(int rows, int pageMs, const QString& storePath);
    ~SlowLongListSite();
    SlowLongListSite(const SlowLongListSite&) = delete;
    SlowLongListSite& operator=(const SlowLongListSite&) = delete;

    // Empty once the site serves; else what went wrong.
    const QString& error() const { return m_error; }
    // The site itself, for what it logged.
    sitesim::Site& site() { return m_site; }
    void stop();

private:
    sitesim::Site m_site;
    std::unique_ptr<sitesim::SiteServer> m_server;
    QString m_error;
};

} // namespace quillet::bench

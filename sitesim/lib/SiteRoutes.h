#pragma once
// The site's pages by path and command. Called with the site's lock held.
#include "Site.h"

#include <httplib.h>

namespace quillet::sitesim {

struct Visit {
    Site& site;
    const httplib::Request& req;
    httplib::Response& res;
    qint64 nowMs = 0; // site clock at receipt
    QString token; // session cookie value, possibly stale
    SessionState sessionState = SessionState::None;
    const Session* session = nullptr; // set when active
    QString viewer; // the signed-in user, empty when anonymous
    bool bidUnrecorded = false; // a confirmed bid is answered as accepted but not recorded
};

void routeSite(Visit& visit);

// A return address after sign-in: a path on this site, else "/".
QString safeReturnPath(const QString& requested);

} // namespace quillet::sitesim

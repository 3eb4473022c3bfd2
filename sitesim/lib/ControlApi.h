#pragma once
// The JSON control interface under /_sim/. Called with the site's lock held.
#include "Site.h"

#include <httplib.h>

namespace quillet::sitesim {

void routeControl(Site& site, const httplib::Request& req, httplib::Response& res);

} // namespace quillet::sitesim

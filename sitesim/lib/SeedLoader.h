#pragma once
// Loads a seed (accounts, auctions, clock offset, version text, item base) into the site.
#include "Site.h"

#include <QByteArray>

namespace quillet::sitesim {

// Call before serving. Relative auction times count from the site clock after the seed's
// offset is applied; keepOffset ignores the seed's offset (the command line set one).
// Gives false with a one-line reason on bad JSON or a bad entry.
bool loadSeed(Site& site, const QByteArray& json, QString* error, bool keepOffset = false);

} // namespace quillet::sitesim

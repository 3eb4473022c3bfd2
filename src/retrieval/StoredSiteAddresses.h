#pragma once
// The site addresses as the user's store sets them (the Sites key).
#include "site/SiteAddresses.h"

namespace quillet {

class SettingsStore;

// Reads the Sites values once; a missing or empty value gives the default.
SiteAddresses storedSiteAddresses(const SettingsStore& store);

} // namespace quillet

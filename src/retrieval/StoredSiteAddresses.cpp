/*
 * Builds the site addresses from the store: each role's address is the store's Sites text for that
 * role.
 */
#include "retrieval/StoredSiteAddresses.h"

#include "store/KeyLayout.h"
#include "store/SettingsStore.h"

namespace quillet {

SiteAddresses storedSiteAddresses(const SettingsStore& store)
{
    return SiteAddresses([&store](const QString& role) { return store.readText(Keys::kSites, role); });
}

} // namespace quillet

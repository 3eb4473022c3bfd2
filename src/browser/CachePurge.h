#pragma once
// Before a bid run, the browser's cached copies of the site's pages go, so the
// browser that signs in and bids fetches them afresh.
#include <QString>

namespace quillet {

class CacheEntries;

// Deletes every entry whose address contains "ebay" (exactly these four lower-
// case letters, anywhere). The first entry is judged on its address alone;
// every later one must also be a normal entry with a local file. Failed deletes
// are passed over. Gives the number of entries deleted.
int purgeCache(CacheEntries& cache);

// The same over the engine's disk cache in that data folder (…/Cache/Cache_Data).
int purgeCacheFolder(const QString& cacheDataFolder);

} // namespace quillet

namespace quillet {

// Where the embedded browser keeps its disk cache: ${XDG_CACHE_HOME}/Oltrane/browser.
QString browserCachePath();
// The cache's data folder inside it, as the engine lays it out.
QString browserCacheDataFolder();
// purgeCacheFolder() over the embedded browser's cache.
int purgeBrowserCache();

} // namespace quillet

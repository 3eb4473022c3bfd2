/*
 * Walks a cache through CacheEntries and deletes the entries whose address names the site,
 * counting successful deletes. The folder variants apply this walk to the embedded browser's disk
 * cache, read through SimpleCacheFolder.
 */
#include "browser/CachePurge.h"

#include "browser/CacheWalk.h"
#include "common/AppPaths.h"

namespace quillet {
namespace {

// Case-sensitive: the same letters in capitals do not match.
bool isSiteAddress(const QString& url)
{
    return url.contains(QLatin1String("ebay"), Qt::CaseSensitive);
}

} // namespace

int purgeCache(CacheEntries& cache)
{
    int deleted = 0;
    // An empty or unreadable cache deletes nothing but is still closed.
    if (cache.findFirst()) {
        if (isSiteAddress(cache.url()))
            deleted += cache.deleteEntry(cache.url()) ? 1 : 0;
        // Each later entry is checked for type and local file as well as its address.
        while (cache.findNext()) {
            if ((cache.entryType() & CacheEntries::kNormalEntry) != 0 && !cache.localFile().isEmpty()
                && isSiteAddress(cache.url()))
                deleted += cache.deleteEntry(cache.url()) ? 1 : 0;
        }
    }
    // Closing resets the walk, whether or not any entry was found.
    cache.close();
    return deleted;
}

int purgeCacheFolder(const QString& cacheDataFolder)
{
    SimpleCacheFolder folder(cacheDataFolder);
    return purgeCache(folder);
}

} // namespace quillet

namespace quillet {

QString browserCachePath()
{
    // The data folder below is built on this path.
    return AppPaths::cacheDir() + QStringLiteral("/browser");
}

QString browserCacheDataFolder()
{
    return browserCachePath() + QStringLiteral("/Cache/Cache_Data");
}

int purgeBrowserCache()
{
    return purgeCacheFolder(browserCacheDataFolder());
}

} // namespace quillet

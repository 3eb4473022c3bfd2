// Which cached pages go before a bid run: the rule over a table of entries, and
// the walk over a cache folder in the engine's own entry format.
#include "browser/CachePurge.h"
#include "browser/CacheWalk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <vector>

using namespace quillet;

namespace {

// One row of the fake cache. The type defaults to a normal entry, and undeletable makes
// deleteEntry refuse this row.
struct Entry {
    QString url;
    QString localFile;
    quint32 type = CacheEntries::kNormalEntry;
    bool undeletable = false;
};

// Entries as a platform walk reports them; records what was deleted.
class EntryTable final : public CacheEntries {
public:
    // The rows are taken by value, so each case's table starts from its own copy.
    explicit EntryTable(std::vector<Entry> entries)
        : m_entries(std::move(entries))
    {
    }
    // A walk starts at the first row. On an empty table it reports no entry, yet it still counts
    // as open until close.
    bool findFirst() override
    {
        m_open = true;
        m_at = 0;
        return m_at < m_entries.size();
    }
    // Advancing fails with no open walk or at the end, so findNext returns false after close and
    // after the last row.
    bool findNext() override
    {
        if (!m_open || m_at >= m_entries.size())
            return false;
        return ++m_at < m_entries.size();
    }
    // closes counts every call, so the test can check that purgeCache closes its walk exactly
    // once.
    void close() override
    {
        m_open = false;
        ++closes;
    }
    // The accessors use at(), which throws when no row is current, as on an empty table.
    QString url() const override { return m_entries.at(m_at).url; }
    QString localFile() const override { return m_entries.at(m_at).localFile; }
    quint32 entryType() const override { return m_entries.at(m_at).type; }
    // Deletion matches by address, not by the current row. It records the address on the first
    // match that is not undeletable and returns false otherwise.
    bool deleteEntry(const QString& url) override
    {
        for (const Entry& e : m_entries) {
            if (e.url == url && !e.undeletable) {
                deleted << url;
                return true;
            }
        }
        return false;
    }

    QStringList deleted;
    int closes = 0;

private:
    std::vector<Entry> m_entries;
    size_t m_at = 0;
    bool m_open = false;
};

// Any non-empty path serves here, since the rule only checks that a later entry has a local file.
const QString kFile = QStringLiteral("/cache/f_0");

} // namespace

// An entry goes when the lowercase marker appears anywhere in its address, in host, path or query,
// with case matched exactly. The first entry is judged on its address alone. A later entry also
// needs a local file and a qualifying type: 0x101 goes but 0x100 stays. The count is of successful
// deletes, and a refused delete does not stop the walk.
TEST(CachePurge, RuleOfWhichEntriesGo)
{
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        QStringList deleted;
        int count;
    };
    const Case cases[] = {
        { "empty cache", {}, {}, 0 },
        { "host, path and query all count",
            { { QStringLiteral("http://example.org/"), kFile }, { QStringLiteral("http://cgi.ebay.com/x"), kFile },
                { QStringLiteral("http://127.0.0.1/ebay/item"), kFile },
                { QStringLiteral("http://shop.test/?from=ebay"), kFile } },
            { QStringLiteral("http://cgi.ebay.com/x"), QStringLiteral("http://127.0.0.1/ebay/item"),
                QStringLiteral("http://shop.test/?from=ebay") },
            3 },
        { "capitals and mixed case stay",
            { { QStringLiteral("http://a.test/"), kFile }, { QStringLiteral("http://EBAY.COM/"), kFile },
                { QStringLiteral("http://x/eBayISAPI.dll?SignIn"), kFile } },
            {}, 0 },
        { "first entry goes on its address alone",
            { { QStringLiteral("http://offer.ebay.com/"), QString(), 0 }, { QStringLiteral("http://a.test/"), kFile } },
            { QStringLiteral("http://offer.ebay.com/") }, 1 },
        { "later entry without a local file stays",
            { { QStringLiteral("http://a.test/"), kFile }, { QStringLiteral("http://offer.ebay.com/"), QString() } },
            {}, 0 },
        { "later entry that is not a normal one stays",
            { { QStringLiteral("http://a.test/"), kFile }, { QStringLiteral("http://offer.ebay.com/"), kFile, 0x100 },
                { QStringLiteral("http://cgi.ebay.com/"), kFile, 0x101 } },
            { QStringLiteral("http://cgi.ebay.com/") }, 1 },
        { "a failed delete does not stop the walk",
            { { QStringLiteral("http://cgi.ebay.com/1"), kFile, 1, true },
                { QStringLiteral("http://cgi.ebay.com/2"), kFile } },
            { QStringLiteral("http://cgi.ebay.com/2") }, 1 },
    };
    for (const Case& c : cases) {
        EntryTable table(c.entries);
        EXPECT_EQ(purgeCache(table), c.count) << c.name;
        EXPECT_EQ(table.deleted, c.deleted) << c.name;
        EXPECT_EQ(table.closes, 1) << c.name << ": the walk is closed";
    }
}

namespace {

// Writes one entry the way the engine's simple cache does.
QString writeEntry(const QString& folder, const QString& hash, const QByteArray& key, bool withStreams = false)
{
    // The header is 24 bytes in little-endian order. The field at offset 12 holds the key length,
    // which tells a reader how many key bytes follow.
    QByteArray header(24, '\0');
    auto* bytes = reinterpret_cast<uchar*>(header.data());
    qToLittleEndian<quint64>(0xfcfb6d1ba7725c30ULL, bytes);
    qToLittleEndian<quint32>(5, bytes + 8);
    qToLittleEndian<quint32>(quint32(key.size()), bytes + 12);
    qToLittleEndian<quint32>(0x1234abcd, bytes + 16);
    const QString path = folder + QLatin1Char('/') + hash + QStringLiteral("_0");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The key follows the header directly, then 20 further bytes that stand in the body's place.
    file.write(header + key + QByteArray("\x1b\x47 body and trailer", 20));
    if (withStreams) {
        // The _1 and _s files share the entry's hash, so a purge of the entry has to remove them
        // along with the _0 file.
        for (const char* suffix : { "_1", "_s" }) {
            QFile extra(folder + QLatin1Char('/') + hash + QLatin1String(suffix));
            EXPECT_TRUE(extra.open(QIODevice::WriteOnly));
            extra.write("stream");
        }
    }
    return path;
}

// The listing is sorted by name, so the comparison does not depend on the file system's order.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

// addressOfKey strips a numeric "n/n/" prefix, and a key without one is the address as it stands.
// For a "_dk_" key the address is the last space-separated part. A "_dk_" key with no spaces gives
// an empty address.
TEST(CachePurge, KeysReadAsAddresses)
{
    struct Case {
        QByteArray key;
        const char* address;
    };
    const Case cases[] = {
        { "1/0/http://127.0.0.1:56835/ws/eBayISAPI.dll?SignIn", "http://127.0.0.1:56835/ws/eBayISAPI.dll?SignIn" },
        { "12/3/https://signin.ebay.com/", "https://signin.ebay.com/" },
        { "1/0/_dk_http://ebay.com http://ebay.com http://offer.ebay.com/x", "http://offer.ebay.com/x" },
        { "http://plain.test/", "http://plain.test/" },
        { "1/0/_dk_broken", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SimpleCacheFolder::addressOfKey(c.key), QString::fromLatin1(c.address)) << c.key.constData();
}

TEST(CachePurge, FolderInTheEnginesFormat)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    writeEntry(folder, QStringLiteral("0000000000000001"), "1/0/http://127.0.0.1:8080/");
    writeEntry(folder, QStringLiteral("0000000000000002"), "1/0/http://offer.ebay.com/ws/x?item=1", true);
    writeEntry(folder, QStringLiteral("0000000000000003"), "1/0/http://127.0.0.1:8080/ws/eBayISAPI.dll?SignIn");
    writeEntry(folder, QStringLiteral("0000000000000004"), "1/0/_dk_http://a.test http://a.test http://a.test/ebay");
    // Not entries: the index, a damaged file, a file of another kind.
    QDir(folder).mkdir(QStringLiteral("index-dir"));
    QFile(folder + QStringLiteral("/index")).open(QIODevice::WriteOnly);
    {
        QFile damaged(folder + QStringLiteral("/00000000000000ff_0"));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("short");
    }

    SimpleCacheFolder walk(folder);
    QStringList seen;
    // Only the four written entries are reported, in the order of their file names. Each is a
    // normal entry whose local file lies inside the folder.
    for (bool more = walk.findFirst(); more; more = walk.findNext()) {
        EXPECT_EQ(walk.entryType(), CacheEntries::kNormalEntry);
        EXPECT_TRUE(walk.localFile().startsWith(folder)) << qPrintable(walk.localFile());
        seen << walk.url();
    }
    walk.close();
    EXPECT_EQ(seen,
        (QStringList { QStringLiteral("http://127.0.0.1:8080/"), QStringLiteral("http://offer.ebay.com/ws/x?item=1"),
            QStringLiteral("http://127.0.0.1:8080/ws/eBayISAPI.dll?SignIn"), QStringLiteral("http://a.test/ebay") }));
    // After close, findNext reports nothing until a new findFirst.
    EXPECT_FALSE(walk.findNext()) << "no walk open after close";

    // Entries 2 and 4 go, with the marker in the host and in the path read from the _dk_ key.
    // Entry 3 has the mixed-case form and entry 1 has no marker, so both stay with the damaged
    // file and the index.
    EXPECT_EQ(purgeCacheFolder(folder), 2);
    EXPECT_EQ(filesIn(folder),
        (QStringList { QStringLiteral("0000000000000001_0"), QStringLiteral("0000000000000003_0"),
            QStringLiteral("00000000000000ff_0"), QStringLiteral("index") }))
        << "the entry's stream files go with it";
    // A second purge finds nothing more.
    EXPECT_EQ(purgeCacheFolder(folder), 0);
}

// A folder that does not exist yields no entries and a purge count of 0 rather than an error.
TEST(CachePurge, MissingFolderDeletesNothing)
{
    QTemporaryDir dir;
    SimpleCacheFolder walk(dir.filePath(QStringLiteral("never-made")));
    EXPECT_FALSE(walk.findFirst());
    EXPECT_FALSE(walk.findNext());
    EXPECT_EQ(purgeCacheFolder(dir.filePath(QStringLiteral("never-made"))), 0);
}

#pragma once
// A walk over the entries of the embedded browser's disk cache, one entry at
// a time, in the manner of the platform cache enumeration the purge was
// written against: first, next, close, and the current entry's fields.
#include <QString>
#include <QStringList>

namespace quillet {

class CacheEntries {
public:
    // The normal-entry flag of an entry's type.
    static constexpr quint32 kNormalEntry = 1;

    virtual ~CacheEntries() = default;
    // Closes a walk still open, starts a new one and fetches the first entry.
    virtual bool findFirst() = 0;
    // The next entry of the open walk; false at its end or when none is open.
    virtual bool findNext() = 0;
    virtual void close() = 0;
    // Fields of the current entry.
    virtual QString url() const = 0;
    virtual QString localFile() const = 0;
    virtual quint32 entryType() const = 0;
    // Deletes the entry of that address; true when one was deleted.
    virtual bool deleteEntry(const QString& url) = 0;
};

// Chromium's "simple" disk cache as the engine keeps it: one "<hash>_0" file
// per entry (with optional "_1" and "_s" files), each starting with a 24-byte
// header (magic, version, key length, key hash, padding) followed by the key,
// e.g. "1/0/http://host/path". Every entry is a normal one; its local file is
// its "_0" file.
class SimpleCacheFolder final : public CacheEntries {
public:
    // folder: the cache's data folder (…/Cache/Cache_Data).
    explicit SimpleCacheFolder(QString folder);

    bool findFirst() override;
    bool findNext() override;
    void close() override;
    QString url() const override { return m_url; }
    QString localFile() const override { return m_localFile; }
    quint32 entryType() const override { return kNormalEntry; }
    bool deleteEntry(const QString& url) override;

    // The address an entry's key stands for: the key without its "n/n/"
    // prefix, and of a key split by site ("_dk_<site> <site> <address>") its
    // last part. Empty when the key has no address.
    static QString addressOfKey(const QByteArray& key);
    // The key stored in an entry's "_0" file; empty when it is no cache entry.
    static QByteArray readKey(const QString& entryFile);

private:
    bool fetchFrom(int position);
    static bool removeEntryFiles(const QString& entryFile);

    QString m_folder;
    QStringList m_files; // the "_0" files of the open walk
    int m_position = -1; // -1: no walk open
    QString m_url;
    QString m_localFile;
};

} // namespace quillet

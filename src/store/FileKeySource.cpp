/*
 * Reads the master key from a file, or creates the file exclusively with a fresh random key and
 * reads it back, so concurrent creators end with the same key.
 */
#include "store/FileKeySource.h"

#include "store/PrivateFiles.h"

#include <QFile>
#include <QFileInfo>

namespace quillet {

bool FileKeySource::exists() const
{
    return QFileInfo::exists(m_path);
}

bool FileKeySource::find(MasterKey& key)
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    PrivateFiles::restrict(m_path);
    // One byte beyond the key size is read, so assign also sees a file that is longer than a key.
    QByteArray bytes = file.read(MasterKey::kSize + 1);
    const bool ok = key.assign(bytes);
    MasterKey::wipe(bytes);
    return ok;
}

bool FileKeySource::create(MasterKey& key)
{
    if (!sodiumReady())
        return false;
    MasterKey fresh;
    fresh.randomize();
    QByteArray bytes = fresh.toBytes();
    const bool created = PrivateFiles::createExclusive(m_path, bytes);
    MasterKey::wipe(bytes);
    // Lost a race, or the file was there already: read what is kept.
    return find(key) && (!created || key == fresh);
}

} // namespace quillet

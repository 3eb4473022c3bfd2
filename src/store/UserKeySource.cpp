/*
 * Chooses where the master key lives, between a key file and the keyring. An existing key file
 * always wins, so a key kept in a file is never shadowed by a keyring key.
 */
#include "store/UserKeySource.h"

#include "common/AppPaths.h"

namespace quillet {

UserKeySource::UserKeySource()
    : UserKeySource(defaultKeyFile(), 5000)
{
}

UserKeySource::UserKeySource(const QString& keyFile, int keyringTimeoutMs)
    : m_file(keyFile)
    , m_keyring(keyringTimeoutMs)
{
}

QString UserKeySource::defaultKeyFile()
{
    return AppPaths::dataDir() + QStringLiteral("/master.key");
}

bool UserKeySource::find(MasterKey& key)
{
    if (m_file.exists())
        return m_file.find(key);
    return m_keyring.find(key);
}

bool UserKeySource::create(MasterKey& key)
{
    if (m_file.exists())
        return m_file.find(key); // never replace a kept key
    // Only a keyring that answers and lacks the key gets a new one; when it cannot be reached, or
    // creating the key fails, the key goes into the file instead.
    switch (m_keyring.lookup(key)) {
    case KeyringKeySource::Lookup::Found:
        return true;
    case KeyringKeySource::Lookup::Missing:
        if (m_keyring.create(key))
            return true;
        break;
    case KeyringKeySource::Lookup::Unreachable:
        break;
    }
    return m_file.create(key);
}

} // namespace quillet

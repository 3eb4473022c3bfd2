#pragma once
// Where the program keeps the user's master key: a key that exists is used
// from where it is (the key file first, then the keyring); a new one goes
// into the keyring when it can be reached, else into the key file.
#include "store/FileKeySource.h"
#include "store/KeyringKeySource.h"

namespace quillet {

class UserKeySource final : public MasterKeySource {
public:
    // The key file is AppPaths::dataDir()/master.key.
    UserKeySource();
    UserKeySource(const QString& keyFile, int keyringTimeoutMs);

    bool find(MasterKey& key) override;
    bool create(MasterKey& key) override;

    static QString defaultKeyFile();

private:
    FileKeySource m_file;
    KeyringKeySource m_keyring;
};

} // namespace quillet

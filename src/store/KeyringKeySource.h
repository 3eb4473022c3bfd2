#pragma once
// The master key in the user's keyring (Secret Service, KWallet) through QtKeychain.
#include "store/MasterKey.h"

#include <QString>

namespace quillet {

class KeyringKeySource final : public MasterKeySource {
public:
    enum class Lookup { Found, Missing, Unreachable };

    explicit KeyringKeySource(int timeoutMs = 5000)
        : m_timeoutMs(timeoutMs)
    {
    }

    // Missing means the keyring answered that it holds no key.
    Lookup lookup(MasterKey& key);
    bool find(MasterKey& key) override { return lookup(key) == Lookup::Found; }
    // Stores a new key and reads it back to be sure it is kept.
    bool create(MasterKey& key) override;

private:
    int m_timeoutMs;
};

} // namespace quillet

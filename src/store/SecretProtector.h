#pragma once
// Protection of the stored site password: authenticated encryption
// (XChaCha20-Poly1305) under the user's master key, written as Base64.
#include "store/MasterKey.h"

#include <QString>
#include <memory>

namespace quillet {

class SecretProtector final {
public:
    explicit SecretProtector(std::shared_ptr<MasterKeySource> keys);

    // The protected form; empty text gives empty text. Also empty when no
    // master key can be had: the password is then not kept in any form.
    QString protect(const QString& text) const;
    // The text back; a stored text that does not unprotect is taken to be in
    // the older scrambled form. Empty gives empty.
    QString unprotect(const QString& stored) const;

private:
    std::shared_ptr<MasterKeySource> m_keys;
};

// With the user's own key source (UserKeySource).
QString protectSecret(const QString& text);
QString unprotectSecret(const QString& stored);

} // namespace quillet

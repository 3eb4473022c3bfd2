/*
 * Seals a password with XChaCha20-Poly1305 under a key from a MasterKeySource and stores the
 * version byte, nonce and ciphertext as Base64; unprotect reverses this. protect looks the key up
 * first and creates one only when none is found, while unprotect never creates one. A stored text
 * that is not well-formed Base64 of the right version, or that fails to decrypt, is read as the
 * older scrambled form.
 */
#include "store/SecretProtector.h"

#include "store/Scrambler.h"
#include "store/UserKeySource.h"

#include <QByteArray>
#include <cstdio>
#include <sodium.h>

namespace quillet {
namespace {

// Layout before Base64: version byte, nonce, ciphertext with its tag.
constexpr unsigned char kVersion = 1;
constexpr std::size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// With the 24-byte nonce the header is 25 bytes, so a 5-byte password seals to 25 + 5 + 16 = 46
// bytes before Base64.
constexpr std::size_t kHeaderSize = 1 + kNonceSize;

static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == MasterKey::kSize);

bool isBase64Text(const QString& text)
{
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        const bool ok = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'+'
            || u == u'/' || u == u'=';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

SecretProtector::SecretProtector(std::shared_ptr<MasterKeySource> keys)
    : m_keys(std::move(keys))
{
}

QString SecretProtector::protect(const QString& text) const
{
    if (text.isEmpty())
        return {};
    MasterKey key;
    if (!sodiumReady() || !m_keys || !(m_keys->find(key) || m_keys->create(key))) {
        std::fprintf(stderr, "quillet: no master key can be kept; the password is not stored\n");
        return {};
    }
    QByteArray plain = text.toUtf8();
    QByteArray sealed(
        static_cast<qsizetype>(kHeaderSize + static_cast<std::size_t>(plain.size()) + kTagSize), Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    out[0] = kVersion;
    randombytes_buf(out + 1, kNonceSize);
    unsigned long long sealedLength = 0;
    // The version byte is passed as additional data, so it is authenticated along with the
    // ciphertext; the random nonce follows it in the output.
    const int rc = crypto_aead_xchacha20poly1305_ietf_encrypt(out + kHeaderSize, &sealedLength,
        reinterpret_cast<const unsigned char*>(plain.constData()), static_cast<unsigned long long>(plain.size()), out,
        1, nullptr, out + 1, key.data());
    // The UTF-8 copy of the password is wiped whether or not encryption succeeded.
    MasterKey::wipe(plain);
    if (rc != 0)
        return {};
    return QString::fromLatin1(sealed.toBase64());
}

QString SecretProtector::unprotect(const QString& stored) const
{
    if (stored.isEmpty())
        return {};
    const auto olderForm = [&] { return scramble(stored, kPasswordKey); };
    // A text with any character outside the Base64 alphabet cannot be the sealed form.
    if (!isBase64Text(stored))
        return olderForm();
    const auto decoded = QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray& sealed = decoded.decoded;
    // Anything shorter than header plus tag has no room for a ciphertext.
    if (!decoded || static_cast<std::size_t>(sealed.size()) < kHeaderSize + kTagSize
        || static_cast<unsigned char>(sealed.at(0)) != kVersion)
        return olderForm();
    MasterKey key;
    // Only find is called here, so reading a password never makes a new key.
    if (!sodiumReady() || !m_keys || !m_keys->find(key))
        return olderForm();
    const auto* in = reinterpret_cast<const unsigned char*>(sealed.constData());
    const std::size_t cipherLength = static_cast<std::size_t>(sealed.size()) - kHeaderSize;
    QByteArray plain(static_cast<qsizetype>(cipherLength - kTagSize), Qt::Uninitialized);
    unsigned long long plainLength = 0;
    // A wrong key or altered bytes fail authentication, and the text is then read as the older
    // scrambled form.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()), &plainLength,
            nullptr, in + kHeaderSize, cipherLength, in, 1, in + 1, key.data())
        != 0)
        return olderForm();
    const QString text = QString::fromUtf8(plain.constData(), static_cast<qsizetype>(plainLength));
    MasterKey::wipe(plain);
    return text;
}

QString protectSecret(const QString& text)
{
    return SecretProtector(std::make_shared<UserKeySource>()).protect(text);
}

QString unprotectSecret(const QString& stored)
{
    return SecretProtector(std::make_shared<UserKeySource>()).unprotect(stored);
}

} // namespace quillet

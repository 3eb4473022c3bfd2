#pragma once
// The per-user master key that protects stored passwords, and where it is kept.
#include <QByteArray>
#include <array>
#include <cstddef>

namespace quillet {

// 32 secret bytes, wiped when the holder goes away.
class MasterKey final {
public:
    static constexpr std::size_t kSize = 32;

    MasterKey() = default;
    ~MasterKey();
    MasterKey(const MasterKey&) = delete;
    MasterKey& operator=(const MasterKey&) = delete;

    const unsigned char* data() const { return m_bytes.data(); }
    unsigned char* data() { return m_bytes.data(); }
    // Takes exactly kSize bytes; false (and unchanged) for any other size.
    bool assign(const QByteArray& bytes);
    void randomize();
    // A copy for storing; the caller wipes it (wipe()).
    QByteArray toBytes() const;
    bool operator==(const MasterKey& other) const;

    static void wipe(QByteArray& bytes);

private:
    std::array<unsigned char, kSize> m_bytes {};
};

// A place that keeps the master key. Tests put a fake of their own in.
class MasterKeySource {
public:
    virtual ~MasterKeySource() = default;
    // Fills key with the kept key; false when there is none.
    virtual bool find(MasterKey& key) = 0;
    // Makes and keeps a new random key (or takes one that appeared meanwhile);
    // false when no key can be kept.
    virtual bool create(MasterKey& key) = 0;
};

// Prepares libsodium once; false when it cannot be used.
bool sodiumReady();

} // namespace quillet

/*
 * Holds the 32 key bytes in a fixed array, and the destructor zeroes it with sodium_memzero. Bytes
 * come in through assign or randomize and leave through toBytes, whose copy the caller clears with
 * wipe(). sodiumReady runs sodium_init once per process and caches whether it succeeded.
 */
#include "store/MasterKey.h"

#include <sodium.h>

namespace quillet {

MasterKey::~MasterKey()
{
    sodium_memzero(m_bytes.data(), m_bytes.size());
}

bool MasterKey::assign(const QByteArray& bytes)
{
    if (static_cast<std::size_t>(bytes.size()) != kSize)
        return false;
    std::copy(bytes.cbegin(), bytes.cend(), m_bytes.begin());
    return true;
}

void MasterKey::randomize()
{
    randombytes_buf(m_bytes.data(), m_bytes.size());
}

QByteArray MasterKey::toBytes() const
{
    return QByteArray(reinterpret_cast<const char*>(m_bytes.data()), static_cast<qsizetype>(m_bytes.size()));
}

bool MasterKey::operator==(const MasterKey& other) const
{
    // sodium_memcmp takes the same time wherever the bytes differ.
    return sodium_memcmp(m_bytes.data(), other.m_bytes.data(), kSize) == 0;
}

void MasterKey::wipe(QByteArray& bytes)
{
    // A shared QByteArray is only released, because zeroing it would zero the other holders' bytes
    // too; an unshared one is zeroed in place first.
    if (!bytes.isEmpty() && !bytes.isDetached())
        bytes = QByteArray(); // shared: only drop our reference
    else if (!bytes.isEmpty())
        sodium_memzero(bytes.data(), static_cast<size_t>(bytes.size()));
    bytes.clear();
}

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace quillet

/*
 * The gate holds one owner. The same owner may enter again, and only that owner's leave frees the
 * gate and emits freed.
 */
#include "bidding/SignInGate.h"

namespace quillet {

bool SignInGate::enter(const QObject* owner)
{
    if (m_owner && m_owner != owner)
        return false;
    m_owner = owner;
    return true;
}

void SignInGate::leave(const QObject* owner)
{
    if (m_owner != owner)
        return;
    m_owner = nullptr;
    emit freed();
}

} // namespace quillet

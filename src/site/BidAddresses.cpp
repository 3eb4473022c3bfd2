/*
 * Builds the bid page and sign-out addresses by appending fixed paths to a base; only the item,
 * bid and user values are percent-encoded, and the bases are used as given.
 */
#include "site/BidAddresses.h"

#include "site/SiteAddresses.h"

namespace quillet {

QString bidPageAddress(const QString& bidBase, const QString& item, const QString& bid, const QString& user)
{
    return bidBase + QStringLiteral("/ws/eBayISAPI.dll?MfcISAPICommand=MakeBid&item=") + encodeQueryValue(item)
        + QStringLiteral("&maxbid=") + encodeQueryValue(bid) + QStringLiteral("&quant=1") + QStringLiteral("&user=")
        + encodeQueryValue(user);
}

QString signOutAddress(const QString& signInBase)
{
    return signInBase + QStringLiteral("/ws/eBayISAPI.dll?SignOutConfirm");
}

} // namespace quillet

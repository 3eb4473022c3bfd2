#pragma once
// The site addresses a bid run and a sign-in renewal load.
#include <QString>

namespace quillet {

// "<bid>/ws/eBayISAPI.dll?MfcISAPICommand=MakeBid&item=…&maxbid=…&quant=1&user=…", values percent-encoded.
QString bidPageAddress(const QString& bidBase, const QString& item, const QString& bid, const QString& user);
// "<sign-in>/ws/eBayISAPI.dll?SignOutConfirm"
QString signOutAddress(const QString& signInBase);

} // namespace quillet

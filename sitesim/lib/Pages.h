#pragma once
// Renderers of the site's pages. Each gives the whole page as text; the server encodes it
// as Windows-1252.
#include "Auction.h"
#include "ProxyBidding.h"

#include <QString>

#include <vector>

namespace quillet::sitesim {

// The item page as the viewer (signed-in user name, or empty) sees it at nowMs.
QString itemPage(const Auction& auction, const QString& viewer, qint64 nowMs);
QString bidHistoryPage(const Auction& auction, const QString& viewer, qint64 nowMs);
QString officialTimePage(qint64 nowMs, const QString& viewer);

struct SignInPageOptions {
    QString returnTo; // where the browser goes after signing in
    QString userid; // prefilled user name
    bool wrongPassword = false;
    bool sessionExpired = false;
    bool signedOut = false; // the sign-out confirmation
    QString action; // where the form posts; empty: the site's own sign-in address
};
QString signInPage(const SignInPageOptions& options);

// Review page with the "PlaceBid" form, or the reason the bid cannot be made.
QString bidReviewPage(
    const Auction& auction, const QString& viewer, const QString& maxbid, const QString& formKey, qint64 nowMs);
QString bidResultPage(const Auction& auction, const QString& viewer, const QString& maxbid, BidResult result);

QString searchResultPage(const QString& queryText, const std::vector<const Auction*>& found, const QString& itemBase,
    const QString& viewer, qint64 nowMs);

QString homePage(const std::vector<const Auction*>& auctions, const QString& viewer, qint64 nowMs);
QString vendorPage(const QString& heading, const QString& text);

} // namespace quillet::sitesim

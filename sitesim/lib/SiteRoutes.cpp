/*
 * Sends each site request, carried in a Visit, to one handler chosen by path, method and command.
 * Each handler writes its answer to v.res. Handlers use the site state through v.site and rely on
 * the viewer, token, session, session state and time that the Visit already holds. Any combination
 * not listed gets a 404 page. safeReturnPath limits where sign-in may send the browser afterwards.
 */
#include "SiteRoutes.h"

#include "Html.h"
#include "HttpReply.h"
#include "Pages.h"
#include "ProxyBidding.h"
#include "SearchQuery.h"

namespace quillet::sitesim {

namespace {

constexpr const char* kItemDll = "/aw-cgi/eBayISAPI.dll";
constexpr const char* kWsDll = "/ws/eBayISAPI.dll";

QString targetText(const httplib::Request& req)
{
    // Latin-1 turns each byte of the raw target into one character.
    return QString::fromLatin1(req.target.data(), qsizetype(req.target.size()));
}

// Item numbers are digits only; anything else is refused before any lookup.
std::optional<qint64> itemParam(const httplib::Request& req)
{
    const std::optional<QString> text = paramValue(req, "item");
    // An empty value is refused. At most 18 digits are allowed, so toLongLong always stays inside
    // the qint64 range.
    if (!text || text->isEmpty() || text->size() > 18)
        return std::nullopt;
    // Only ASCII digits pass, so "+5", " 5" and "5a" are refused.
    for (const QChar c : *text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return text->toLongLong();
}

void invalidItem(Visit& v)
{
    replyHtml(v.res,
        errorPage(QStringLiteral("Invalid Item"),
            QStringLiteral("This item is either invalid, not available from our database or has "
                           "been removed. Please check the item number and try again."),
            v.viewer));
}

// A page that needs a signed-in user: the sign-in form, coming back here afterwards.
void askSignIn(Visit& v)
{
    SignInPageOptions o;
    o.action = v.site.signInAction;
    // The browser comes back to the full target, query included, once it has passed
    // safeReturnPath.
    o.returnTo = safeReturnPath(targetText(v.req));
    o.sessionExpired = v.sessionState == SessionState::Expired;
    replyHtml(v.res, signInPage(o));
}

void showItem(Visit& v)
{
    // An expired session is shown the sign-in form. A visitor with no session still sees the item.
    if (v.sessionState == SessionState::Expired)
        return askSignIn(v);
    const std::optional<qint64> item = itemParam(v.req);
    const Auction* a = item ? v.site.house.find(*item) : nullptr;
    if (!a)
        return invalidItem(v);
    replyHtml(v.res, itemPage(*a, v.viewer, v.nowMs));
}

void viewBids(Visit& v)
{
    const std::optional<qint64> item = itemParam(v.req);
    const Auction* a = item ? v.site.house.find(*item) : nullptr;
    // Unlike showItem, this does not check for an expired session.
    if (!a)
        return invalidItem(v);
    replyHtml(v.res, bidHistoryPage(*a, v.viewer, v.nowMs));
}

void officialTime(Visit& v)
{
    switch (v.site.timePageMode) {
    case Site::TimePageMode::NotFound:
        return replyHtml(
            v.res, errorPage(QStringLiteral("Not Found"), QStringLiteral("The page was not found."), v.viewer), 404);
    case Site::TimePageMode::NoTime:
        return replyHtml(v.res,
            errorPage(QStringLiteral("eBay Official Time"), QStringLiteral("The time is not available."), v.viewer));
    case Site::TimePageMode::Normal:
        break;
    }
    // The skew is added only here, so item pages keep the plain site clock.
    replyHtml(v.res, officialTimePage(v.nowMs + v.site.timePageSkewMs, v.viewer));
}

void signInForm(Visit& v)
{
    SignInPageOptions o;
    o.action = v.site.signInAction;
    // Without "ru" the return path is "/".
    o.returnTo = safeReturnPath(paramValue(v.req, "ru").value_or(QStringLiteral("/")));
    replyHtml(v.res, signInPage(o));
}

void signIn(Visit& v)
{
    const QString userid = paramValue(v.req, "userid").value_or(QString());
    const QString pass = paramValue(v.req, "pass").value_or(QString());
    const QString returnTo = safeReturnPath(paramValue(v.req, "ru").value_or(QStringLiteral("/")));
    const QString user = v.site.accounts.check(userid, pass);
    // An empty name from the account check means the user ID or password was wrong; the typed user
    // ID is offered again.
    if (user.isEmpty()) {
        SignInPageOptions o;
        o.action = v.site.signInAction;
        o.returnTo = returnTo;
        o.userid = userid;
        o.wrongPassword = true;
        return replyHtml(v.res, signInPage(o));
    }
    // Any non-empty value counts as keep, since an unchecked box sends nothing.
    const bool keep = !paramValue(v.req, "keepMeSignInOption").value_or(QString()).isEmpty();
    // The old session is dropped before the new one is made, so one browser does not keep two live
    // tokens.
    if (!v.token.isEmpty())
        v.site.sessions.remove(v.token);
    const Session& s = v.site.sessions.create(user, keep, v.nowMs);
    std::string cookie
        = std::string(Sessions::kCookieName) + "=" + s.token.toStdString() + "; Path=/; HttpOnly; SameSite=Lax";
    // Without Max-Age the cookie ends with the browser session; 2592000 seconds is 30 days.
    if (keep)
        cookie += "; Max-Age=2592000";
    v.res.set_header("Set-Cookie", cookie);
    v.res.set_redirect(returnTo.toStdString(), 302);
}

void signOut(Visit& v)
{
    // The cookie is cleared only when a token came with the request; the confirmation page is
    // shown either way.
    if (!v.token.isEmpty()) {
        v.site.sessions.remove(v.token);
        v.res.set_header(
            "Set-Cookie", std::string(Sessions::kCookieName) + "=; Path=/; Max-Age=0; HttpOnly; SameSite=Lax");
    }
    SignInPageOptions o;
    o.action = v.site.signInAction;
    o.signedOut = true;
    o.returnTo = QStringLiteral("/");
    replyHtml(v.res, signInPage(o));
}

void bidOnItem(Visit& v)
{
    // Bidding needs a session; without one the sign-in form returns here afterwards.
    if (!v.session)
        return askSignIn(v);
    const std::optional<qint64> item = itemParam(v.req);
    const Auction* a = item ? v.site.house.find(*item) : nullptr;
    if (!a)
        return invalidItem(v);
    const QString quant = paramValue(v.req, "quant").value_or(QString());
    // Only the exact text "1" is accepted; "01" or an absent value is refused.
    if (quant != QLatin1String("1"))
        return replyHtml(v.res,
            errorPage(QStringLiteral("Invalid Quantity"), QStringLiteral("Please bid for a quantity of 1."), v.viewer));
    const QString maxbid = paramValue(v.req, "maxbid").value_or(QString());

    if (v.req.method == "POST") {
        // A confirmation must carry the form key that this session's review page gave out; a key
        // from any other session fails.
        if (paramValue(v.req, "key").value_or(QString()) != v.session->formKey)
            return replyHtml(v.res,
                errorPage(QStringLiteral("Bid Not Confirmed"),
                    QStringLiteral("Your bid could not be confirmed. Please review "
                                   "your bid again."),
                    v.viewer));
        // When set, the bid is placed on a copy of the auction, so the answer looks real but the
        // house is unchanged. An amount that does not parse, or is not above zero, is not answered
        // here.
        if (v.bidUnrecorded) {
            // The answer the bid would have had, on a copy the site then forgets.
            Auction forgotten = *a;
            const std::optional<Cents> amount = parseAmount(maxbid);
            if (amount && *amount > 0)
                return replyHtml(v.res,
                    bidResultPage(forgotten, v.viewer, maxbid, placeProxyBid(forgotten, v.viewer, *amount, v.nowMs)));
        }
        const std::optional<BidResult> r = v.site.house.bid(*item, v.viewer, maxbid, v.nowMs, QStringLiteral("web"));
        // An empty result is answered as an invalid amount.
        if (!r)
            return replyHtml(v.res,
                errorPage(QStringLiteral("Invalid Bid"), QStringLiteral("Please enter a valid amount, such as 10.50."),
                    v.viewer));
        // The auction is looked up again after the bid so the page shows its new price and high
        // bidder.
        return replyHtml(v.res, bidResultPage(*v.site.house.find(*item), v.viewer, maxbid, *r));
    }

    // The address names the bidder; it must be the one signed in.
    const QString user = paramValue(v.req, "user").value_or(QString());
    // An absent user is accepted; a given one must match the viewer, ignoring case.
    if (!user.isEmpty() && user.compare(v.viewer, Qt::CaseInsensitive) != 0)
        return replyHtml(v.res,
            errorPage(QStringLiteral("Wrong User ID"),
                QStringLiteral("The User ID in this bid is not the one signed in. "
                               "Please sign out and sign in as that user."),
                v.viewer));
    // A GET only shows the review with the session's form key; no bid is placed until the POST.
    replyHtml(v.res, bidReviewPage(*a, v.viewer, maxbid, v.session->formKey, v.nowMs));
}

void feedback(Visit& v)
{
    // "userid" is preferred over "seller"; with neither, the member name is empty. The score shown
    // is fixed text.
    const QString who = paramValue(v.req, "userid").value_or(paramValue(v.req, "seller").value_or(QString()));
    replyHtml(v.res,
        framePage({ QStringLiteral("eBay Feedback Profile"), QStringLiteral("PageFeedback"), {}, v.viewer },
            QStringLiteral("<h1>Feedback Profile</h1>\r\n<p>Member: %1</p>\r\n"
                           "<p>Feedback score: 212. Positive feedback: 99.6%</p>\r\n")
                .arg(escapeHtml(who))));
}

void search(Visit& v)
{
    // Only the GetResult command searches; any other command gets an error page.
    if (commandOf(v.req) != QLatin1String("GetResult"))
        return replyHtml(
            v.res, errorPage(QStringLiteral("Search Error"), QStringLiteral("Unknown search command."), v.viewer));
    const SearchQuery q = SearchQuery::fromParams([&v](const char* key) { return paramValue(v.req, key); });
    // The page shows the query as typed, exclusion part included, while the filter uses the parsed
    // words.
    const QString shown = paramValue(v.req, "query").value_or(QString());
    replyHtml(v.res,
        searchResultPage(shown, q.select(v.site.house.all(), v.nowMs), v.site.effectiveItemBase(), v.viewer, v.nowMs));
}

void notFound(Visit& v)
{
    replyHtml(v.res,
        errorPage(QStringLiteral("Page Not Found"),
            QStringLiteral("The page you asked for cannot be found on this site."), v.viewer),
        404);
}

} // namespace

QString safeReturnPath(const QString& requested)
{
    // Only same-site paths are kept: a single leading "/", not "//" or "/\", which can name
    // another host, and at most 2048 characters. Anything else becomes "/".
    if (!requested.startsWith(QLatin1Char('/')) || requested.startsWith(QLatin1String("//"))
        || requested.startsWith(QLatin1String("/\\")) || requested.size() > 2048)
        return QStringLiteral("/");
    // Only printable ASCII is allowed, so "/a b" or a path with a control character becomes "/".
    for (const QChar c : requested)
        if (c.unicode() < 0x21 || c.unicode() > 0x7E)
            return QStringLiteral("/");
    return requested;
}

void routeSite(Visit& v)
{
    const std::string& path = v.req.path;
    // HEAD is routed like GET.
    const bool get = v.req.method == "GET" || v.req.method == "HEAD";
    const bool post = v.req.method == "POST";
    const QString command = commandOf(v.req);

    // The item address answers only GET and HEAD; any other command there falls through to not
    // found.
    if (path == kItemDll && get) {
        if (command == QLatin1String("ViewItem"))
            return showItem(v);
        if (command == QLatin1String("ViewBids"))
            return viewBids(v);
    } else if (path == kWsDll) {
        if (get && command == QLatin1String("EbayTime"))
            return officialTime(v);
        if (get && command == QLatin1String("SignIn"))
            return signInForm(v);
        if (post && command == QLatin1String("SignInWelcome"))
            return signIn(v);
        if (get && command == QLatin1String("SignOutConfirm"))
            return signOut(v);
        // MakeBid takes GET for the review page and POST for the confirmation.
        if ((get || post) && command == QLatin1String("MakeBid"))
            return bidOnItem(v);
        if (get && command == QLatin1String("ViewFeedback2"))
            return feedback(v);
    } else if (path == "/search/search.dll" && get) {
        return search(v);
    } else if (get && path == "/") {
        return replyHtml(v.res, homePage(v.site.house.all(), v.viewer, v.nowMs));
    } else if (get && path == "/download/version.txt") {
        return replyText(v.res, v.site.versionText);
    } else if (get && path == "/download.htm") {
        return replyHtml(v.res,
            vendorPage(QStringLiteral("Download"),
                QStringLiteral("The newest release of Quillet Sniper is %1.").arg(v.site.versionText)));
    } else if (get && path == "/tutorials/index.htm") {
        return replyHtml(v.res,
            vendorPage(
                QStringLiteral("Online Tutorials"), QStringLiteral("Add an item, set your maximum, choose Snipe.")));
    } else if (get && path == "/member.php") {
        return replyHtml(v.res,
            vendorPage(QStringLiteral("Contact Support"), QStringLiteral("Write to the support team from this page.")));
    }
    // Reached by any unmatched path, method or command, including a known address with an unknown
    // command.
    notFound(v);
}

} // namespace quillet::sitesim

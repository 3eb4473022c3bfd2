/*
 * Builds the sign-in page: an optional notice, then a form that posts the user ID, password,
 * keep-signed-in box and return path, all inside the site frame. The same page, with its own title
 * and page name, serves as the sign-out confirmation.
 */
#include "Html.h"
#include "Pages.h"

namespace quillet::sitesim {

QString signInPage(const SignInPageOptions& o)
{
    QString notice;
    // Only one notice shows: signed out takes precedence over wrong password, which takes
    // precedence over session expired.
    if (o.signedOut)
        notice = QStringLiteral("<p class=\"msg\"><b>You have signed out.</b> Thank you for using eBay.</p>\r\n");
    else if (o.wrongPassword)
        notice = QStringLiteral("<p class=\"err\"><b>The User ID or password you entered is incorrect.</b> "
                                "Please try again.</p>\r\n");
    else if (o.sessionExpired)
        notice = QStringLiteral("<p class=\"err\">Your session has timed out. Please sign in again.</p>\r\n");

    // arg fills placeholders by number, so the action, given last, lands in %4 in the form tag.
    // The notice is fixed markup and is not escaped, while the return path, user ID and action
    // come from the request or settings and are escaped. The default action has its ampersands
    // written as &amp; by hand because it skips escapeHtml. The password field carries no value,
    // so a password is never echoed back. The keep box starts checked.
    const QString body
        = QStringLiteral("<h1>Sign In</h1>\r\n%1"
                         "<form name=\"SignInForm\" id=\"SignInForm\" method=\"post\" "
                         "action=\"%4\">\r\n"
                         "<input type=\"hidden\" name=\"MfcISAPICommand\" value=\"SignInWelcome\">\r\n"
                         "<input type=\"hidden\" name=\"ru\" value=\"%2\">\r\n"
                         "<p><label for=\"userid\">eBay User ID</label><br>\r\n"
                         "<input type=\"text\" name=\"userid\" id=\"userid\" size=\"30\" maxlength=\"64\" "
                         "value=\"%3\"></p>\r\n"
                         "<p><label for=\"pass\">Password</label><br>\r\n"
                         "<input type=\"password\" name=\"pass\" id=\"pass\" size=\"30\" maxlength=\"64\"></p>\r\n"
                         "<p><input type=\"checkbox\" name=\"keepMeSignInOption\" id=\"keepMeSignInOption\" "
                         "value=\"1\" checked> <label for=\"keepMeSignInOption\">Keep me signed in</label> "
                         "on this computer unless I sign out.</p>\r\n"
                         "<p><input type=\"submit\" name=\"sgnBt\" value=\"Sign In Securely &gt;\"></p>\r\n"
                         "</form>\r\n")
              .arg(notice, escapeHtml(o.returnTo), escapeHtml(o.userid),
                  o.action.isEmpty() ? QStringLiteral("/ws/eBayISAPI.dll?co_partnerId=2&amp;siteid=0&amp;UsingSSL=1")
                                     : escapeHtml(o.action));
    // The fourth frame field, which other pages fill with the viewer, stays empty here.
    return framePage({ o.signedOut ? QStringLiteral("eBay - Signed Out") : QStringLiteral("eBay - Sign In"),
                         o.signedOut ? QStringLiteral("PageSignOut") : QStringLiteral("PageSignIn"), {}, {} },
        body);
}

} // namespace quillet::sitesim

/*
 * Returns the fixed form names, field names and page texts by which the site's pages and forms are
 * recognized; each call builds new strings.
 */
#include "site/PageMarkers.h"

namespace quillet {

SignInFormFields signInFormFields()
{
    return { QStringLiteral("SignInForm"), QStringLiteral("userid"), QStringLiteral("pass"),
        QStringLiteral("Keep me signed in"), QStringLiteral("keepMeSignInOption") };
}

QString signInPageMarker()
{
    return QStringLiteral("Ebay User ID");
}

QString bidFormName()
{
    return QStringLiteral("PlaceBid");
}

QString itemPageSignInMarker()
{
    return QStringLiteral("PageSignIn");
}

} // namespace quillet

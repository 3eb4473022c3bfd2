#pragma once
// Fills the site's sign-in form on a page and sends it: the user name, the
// password (only ever into its field), the stay-signed-in box unchecked when
// the page offers it. The password is never put into an address or a log, and
// it is typed only where the sign-in rule allows (a secure page whose form
// sends to a secure address); the page is read before anything is filled.
#include <QString>
#include <functional>

namespace quillet {

class BrowserPage;

struct SignInFormResult {
    enum class Kind {
        Sent, // the form went
        Incomplete, // an element is missing or the page did not answer
        Refused, // not secure: nothing was typed, nothing sent
    } kind
        = Kind::Incomplete;
    QString refusal; // for the user, when refused
};

// done is never called once the page is gone.
void sendSignInForm(BrowserPage& page, const QString& userName, const QString& password,
    std::function<void(const SignInFormResult& result)> done);

} // namespace quillet

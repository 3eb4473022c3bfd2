#pragma once
// Fills the site's sign-in form on a page and sends it: the user name, the
// password (only ever into its field), the stay-signed-in box unchecked when
// the page offers it. The password is never put into an address or a log.
#include <QString>
#include <functional>

namespace quillet {

class BrowserPage;

// sent(true) once the form went; sent(false) when an element is missing or
// the page did not answer. Never called once the page is gone.
void sendSignInForm(
    BrowserPage& page, const QString& userName, const QString& password, std::function<void(bool sent)> sent);

} // namespace quillet

#pragma once
// A form of a page, sent by the browser itself as the page's own submit()
// would send it: the page's script reads the form once (method, resolved
// action, encoding, its fields serialized), and plainFormPost() decides
// whether a plain POST of those bytes is exactly that submission. Anything
// else (GET, multipart, another site, a file field, text the page's encoding
// would send otherwise) is left to the page to submit.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <optional>

namespace quillet {

struct FormPost {
    QUrl page; // the page the form was read from
    QUrl action;
    QByteArray body; // application/x-www-form-urlencoded, the fields in document order
};

// read: the answer of BrowserPage::readFormScript(); page: the address the
// browser shows for the page it was read from. None when the form must be
// submitted by the page.
std::optional<FormPost> plainFormPost(const QVariantMap& read, const QUrl& page);

} // namespace quillet

#pragma once
// An item page read into what the update cycle writes: its fields, its end
// date and whether it is the site's sign-in page. A big page takes a while to
// decode and cut, so the program does it on a worker thread while the window
// keeps being served.
#include "retrieval/ItemPage.h"

#include <QByteArray>
#include <QDateTime>
#include <optional>

namespace quillet {

struct ParsedItemPage {
    ItemPageFields fields;
    std::optional<QDateTime> end; // the end date read, none when it cannot be
    bool asksForSignIn = false; // "PageSignIn" anywhere, letter case counting
};

// body: the page as downloaded (Windows-1252).
ParsedItemPage parseItemPageBody(const QByteArray& body);

// parseItemPageBody on a worker thread; the caller waits in a nested event
// loop, so timers and the window are served meanwhile. None when the wait was
// cut short because the program is ending.
std::optional<ParsedItemPage> parseItemPageAside(const QByteArray& body);

} // namespace quillet

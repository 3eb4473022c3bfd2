#pragma once
// An item page read on a worker thread: a big page takes a while to decode
// and cut, so the window keeps being served meanwhile.
#include "site/ItemPage.h"

#include <QByteArray>
#include <optional>

namespace quillet {

// parseItemPageBody on a worker thread; the caller waits in a nested event
// loop, so timers and the window are served meanwhile. None when the wait was
// cut short because the program is ending.
std::optional<ParsedItemPage> parseItemPageAside(const QByteArray& body);

// Pages up to this size are parsed in place: handing one to a worker and
// waiting for it costs more than its parse.
inline constexpr qsizetype kParseInPlaceBytes = 256 * 1024;

// parseItemPageBody in place for a page up to kParseInPlaceBytes, else as
// parseItemPageAside.
std::optional<ParsedItemPage> parseItemPageInPlaceOrAside(const QByteArray& body);

} // namespace quillet

#pragma once
// The tray icon's tip: the next armed snipe and roughly how long until its
// auction ends, "Next snipe: 110100000001 in 4 mins".
#include "bidding/SnipeScheduler.h"

#include <QString>
#include <optional>

namespace quillet {

// The tip while nothing is armed.
inline constexpr auto kPlainTrayTip = "Quillet Sniper";

// The time left in its largest unit, rounded down ("2 days", "1 hour",
// "4 mins", "45 secs"; "0 secs" once the end has passed).
QString roughTimeLeft(qint64 remainingMs);
// "Next snipe: <item> in <rough time left>", or the plain tip for none.
QString trayTip(const std::optional<NextSnipe>& next);

} // namespace quillet

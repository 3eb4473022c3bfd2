#pragma once
// What the program tells on its own at start and on the way out.
class QWidget;

namespace quillet {

class SettingsStore;

// A settings file that was moved aside or cannot be written, and site
// addresses the store held but the program refused: each in a box that does
// not wait for an answer.
void tellStoreProblems(const SettingsStore& store, QWidget* owner);

// Exit while bids are under way or due within a minute asks first (default
// No): ending now means no bid. True when the exit may go on.
bool exitConfirmed(QWidget* owner, int bidsUnderWayOrDue);

} // namespace quillet

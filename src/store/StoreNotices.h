#pragma once
// What the user is told at start about the settings file: that it was
// unreadable and moved aside, or that changes cannot be saved to it.
#include <QStringList>

namespace quillet {

class SettingsStore;

// One text per message box to show, in order; empty when all is well.
QStringList storeNotices(const SettingsStore& store);

} // namespace quillet

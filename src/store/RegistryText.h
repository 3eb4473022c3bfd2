#pragma once
// The store as REGEDIT4-style text, for backup and diagnostics:
//   REGEDIT4
//   [HKEY_CURRENT_USER\Software\Oltrane\Oltrane\Pref]
//   "Min"="1"
//   "N"=dword:0000002a
// Texts with control characters go as hex(1): (UTF-8 bytes and a closing 00),
// expandable texts as hex(2):, so every stored text comes back whole.
#include "store/SettingsStore.h"

#include <QString>

namespace quillet::RegistryText {

// The whole tree, every key in case-insensitive name order.
QString exportTree(const SettingsStore& store);
// One value as an export line.
QString valueLine(const SettingsStore::Value& value);
// Writes the keys and values of the text in one transaction. On a line it
// cannot read nothing is written and error says which line and why.
bool importText(SettingsStore& store, const QString& text, QString* error);

} // namespace quillet::RegistryText

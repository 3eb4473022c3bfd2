#pragma once
// The program's key paths in the settings store.
#include <QString>

namespace quillet::Keys {

inline const QString kPref = QStringLiteral("Software\\Oltrane\\Oltrane\\Pref");
inline const QString kItems = QStringLiteral("Software\\Oltrane\\Oltrane\\Items");
inline const QString kSites = QStringLiteral("Software\\Oltrane\\Oltrane\\Sites");
// How the user left the main window: size and place, column widths, sort.
inline const QString kWindow = QStringLiteral("Software\\Oltrane\\Oltrane\\Window");
inline const QString kInternetSettings
    = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings");

inline QString item(const QString& itemNumber)
{
    return kItems + QLatin1Char('\\') + itemNumber;
}

} // namespace quillet::Keys

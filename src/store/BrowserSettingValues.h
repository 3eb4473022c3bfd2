#pragma once
// The embedded browser's own settings as the store keeps them under
// Keys::kInternetSettings: their value names, the bits of "SecureProtocols",
// and the favourable values a new store starts with.
#include <QString>
#include <QtGlobal>

namespace quillet {

namespace BrowserSettingNames {
inline const QString kWarnOnPostRedirect = QStringLiteral("WarnOnPostRedirect");
inline const QString kWarnOnZoneCrossing = QStringLiteral("WarnonZoneCrossing");
inline const QString kSecureProtocols = QStringLiteral("SecureProtocols");
} // namespace BrowserSettingNames

// Bits of "SecureProtocols", one per protocol version.
namespace SecureProtocolBits {
inline constexpr quint32 kSsl2 = 0x08;
inline constexpr quint32 kSsl3 = 0x20;
inline constexpr quint32 kTls10 = 0x80;
inline constexpr quint32 kTls11 = 0x200;
inline constexpr quint32 kTls12 = 0x800;
inline constexpr quint32 kTls13 = 0x2000;
inline constexpr quint32 kAnyTls = kTls10 | kTls11 | kTls12 | kTls13;
// What the correction enables: the versions the engine still speaks.
inline constexpr quint32 kCorrection = kTls12 | kTls13;
} // namespace SecureProtocolBits

// A new store holds these from its creation: no question on either kind of
// move, and the TLS versions the engine speaks.
namespace FreshBrowserSettings {
inline constexpr quint32 kWarnOnPostRedirect = 0;
inline constexpr quint32 kWarnOnZoneCrossing = 0;
inline constexpr quint32 kSecureProtocols = SecureProtocolBits::kCorrection;
} // namespace FreshBrowserSettings

} // namespace quillet

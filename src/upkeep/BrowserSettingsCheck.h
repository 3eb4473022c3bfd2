#pragma once
// The embedded browser's own settings that get in the way of unattended
// bidding (a question on redirected form submissions, a question when moving
// between secure and non-secure pages, secure connections switched off): the
// check at start, the correction, and what the browser does with them.
#include "store/BrowserSettingValues.h"

#include <QStringList>
#include <QUrl>
#include <QtGlobal>
#include <vector>

namespace quillet {

class SettingsStore;

struct BrowserSettings {
    quint32 warnOnPostRedirect = 0;
    quint32 warnOnZoneCrossing = 0;
    quint32 secureProtocols = 0;
};

// Reads the three numbers under the Internet Settings key; a missing value,
// or one that is not a number, reads as 0.
BrowserSettings readBrowserSettings(const SettingsStore& store);
// Favourable: no question on either kind of move, and at least one TLS version on.
bool browserSettingsFavourable(const BrowserSettings& settings);
// "SecureProtocols" after the correction: unchanged when a TLS version is on,
// else with TLS 1.2 and 1.3 added to the bits already set.
quint32 correctedSecureProtocols(quint32 secureProtocols);
// Writes 0 to "WarnonZoneCrossing", then 0 to "WarnOnPostRedirect", then the
// corrected "SecureProtocols" when it has to change.
void correctBrowserSettings(SettingsStore& store);

// The engine's command-line switches for the TLS versions that
// "SecureProtocols" enables. Versions the engine no longer offers (1.0, 1.1)
// are skipped; when none of the enabled versions is offered, the engine keeps
// its own range and no switch is given.
QStringList tlsEngineFlags(quint32 secureProtocols);

// What the browser asks the user before following a navigation.
enum class NavigationQuestion {
    RedirectedFormSubmission,
    ZoneCrossing,
};
// The questions due for a move from `from` to `to`, in the order they are
// asked. A zone crossing is a move between https and http pages (either
// way); the first page of a browser (no `from`) crosses nothing.
std::vector<NavigationQuestion> navigationQuestions(
    const BrowserSettings& settings, const QUrl& from, const QUrl& to, bool redirectedFormPost);

} // namespace quillet

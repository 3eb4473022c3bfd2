/*
 * Checks the stored browser settings and, only when they are unfavourable, shows a warning whose
 * delayed-exit request starts the one-second countdown that emits exitDue.
 */
#include "shell/BrowserSettingsRestart.h"

#include "upkeep/BrowserSettingsCheck.h"
#include "upkeep/ui/BrowserSettingsWarning.h"

namespace quillet {

BrowserSettingsRestart::BrowserSettingsRestart(QObject* parent)
    : QObject(parent)
{
    m_timer.setObjectName(QStringLiteral("Timer3"));
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Stopped first so that each start fires once: exitDue is emitted a single time per
        // countdown.
        m_timer.stop();
        emit exitDue();
    });
}

BrowserSettingsRestart::~BrowserSettingsRestart() = default;

void BrowserSettingsRestart::check(SettingsStore& store)
{
    if (browserSettingsFavourable(readBrowserSettings(store)))
        return;
    m_warning = std::make_unique<BrowserSettingsWarning>(store);
    connect(m_warning.get(), &BrowserSettingsWarning::delayedExitRequested, this, [this] { m_timer.start(); });
    m_warning->show();
}

} // namespace quillet

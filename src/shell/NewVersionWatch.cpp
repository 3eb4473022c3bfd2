/*
 * Connects a VersionCheck to the main window. A newer release found by the check shows the
 * window's link, and a click on that link opens the vendor's download page. Each tick of the
 * version-check timer may post a check as deferred work. The check fetches through the version
 * transfer. It gets the vendor address from a lambda that reads the stored site addresses whenever
 * it is called.
 */
#include "shell/NewVersionWatch.h"

#include "common/DeferredWork.h"
#include "common/Lifecycle.h"
#include "common/ProgramState.h"
#include "retrieval/StoredSiteAddresses.h"
#include "shell/BackgroundTransfers.h"
#include "shell/MainWindow.h"
#include "upkeep/VersionCheck.h"
#include "widgets/WindowHelpers.h"

#include <QTimer>

namespace quillet {

NewVersionWatch::NewVersionWatch(BackgroundTransfers& transfers, const SettingsStore& store, const ProgramState& state,
    DeferredWork& deferredWork, MainWindow& window, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_state(state)
    , m_deferredWork(deferredWork)
    , m_check(std::make_unique<VersionCheck>(
          fetchThrough(transfers.versionTransfer()), [this] { return storedSiteAddresses(m_store).vendor(); }))
{
    // Once shown, the link stays for the rest of the run.
    connect(m_check.get(), &VersionCheck::newerReleaseFound, &window, &MainWindow::showNewVersionLink);
    connect(&window, &MainWindow::newVersionClicked, this, [this] {
        const QString page = downloadPageUrl(storedSiteAddresses(m_store).vendor());
        // An empty download address opens nothing.
        if (!page.isEmpty())
            openInBrowser(page);
    });
    connect(&transfers.versionCheckTimer(), &QTimer::timeout, this, [this] {
        // The tick never waits for the download: the check runs right after it.
        if (m_check->minutePassed(m_state.bidRunning))
            m_deferredWork.post(QStringLiteral("version check"), [this] {
                // The ending state is tested when the posted work runs, not when it was posted, so
                // a check queued just before the program began to end is dropped.
                if (!Lifecycle::ending())
                    m_check->check();
            });
    });
}

NewVersionWatch::~NewVersionWatch() = default;

void NewVersionWatch::check()
{
    // Runs a check at once, without the timer and without the deferred queue.
    m_check->check();
}

} // namespace quillet

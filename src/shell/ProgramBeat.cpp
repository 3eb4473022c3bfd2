#include "shell/ProgramBeat.h"

#include "bidding/BidRuns.h"
#include "bidding/NextSnipeText.h"
#include "bidding/SnipeScheduler.h"
#include "bidding/ui/BiddingController.h"
#include "browser/ui/BrowserOnDemand.h"
#include "clock/ClockJumpHold.h"
#include "clock/SiteClock.h"
#include "common/Clock.h"
#include "common/DateText.h"
#include "common/DeferredWork.h"
#include "common/Lifecycle.h"
#include "shell/MainWindow.h"
#include "shell/TrayIcon.h"
#include "upkeep/StayAwake.h"
#include "watchlist/ItemUpdater.h"
#include "watchlist/PendingRows.h"
#include "watchlist/WatchListModel.h"

#include <QLocale>
#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace quillet {
namespace {

constexpr double kBrowserWarmUpSeconds = 60;

} // namespace

ProgramBeat::ProgramBeat(Parts parts, std::function<void()> measure, QObject* parent)
    : QObject(parent)
    , m_parts(parts)
    , m_heart(Clock::system(), *this)
    , m_jumpHold(std::make_unique<ClockJumpHold>(Clock::system(), parts.clock, std::move(measure)))
    , m_pendingRows(std::make_unique<PendingRowIndex>(parts.model))
{
    m_timer.setObjectName(QStringLiteral("Timer1"));
    m_timer.setInterval(2000);
    connect(&m_timer, &QTimer::timeout, this, [this] { m_heart.beat(); });
    // After a suspend (or a step of the wall clock) the site's clock offset is
    // stale: the hold measures it at once and the armed rows are looked at
    // again with its new reading.
    connect(m_jumpHold.get(), &ClockJumpHold::jumped, this, [] {
        std::fprintf(
            stderr, "Quillet Sniper: the computer's clock jumped (asleep or set); measuring the site's clock again.\n");
    });
    connect(m_jumpHold.get(), &ClockJumpHold::jumped, &parts.bidding, &BiddingController::clockJumped);
    connect(m_jumpHold.get(), &ClockJumpHold::released, this, [this] {
        if (!m_ended && !Lifecycle::ending())
            m_parts.bidding.checkSnipes();
    });
}

ProgramBeat::~ProgramBeat() = default;

// After a jump of the wall clock, snipes wait for the site clock's new measurement.
bool ProgramBeat::snipesMayRun()
{
    return m_jumpHold->tick();
}

void ProgramBeat::showClock(const QDateTime& localNow)
{
    m_parts.window.setSiteClockText(m_parts.clock.clockText(localNow));
}

void ProgramBeat::checkSnipes()
{
    m_parts.bidding.checkSnipes();
}

QDateTime ProgramBeat::siteNow(const QDateTime& localNow)
{
    return m_parts.clock.siteNow(localNow);
}

void ProgramBeat::showTimeLeft(const QDateTime& siteNow)
{
    m_parts.model.showTimeLeft(DateText::wallClockMs(siteNow), QLocale(), m_parts.bidding.msLeftCountedByPage());
}

void ProgramBeat::showNextSnipe()
{
    m_parts.tray.showTip(trayTip(m_parts.bidding.scheduler().nextSnipe()));
}

void ProgramBeat::keepAwake()
{
    const SnipeScheduler& scheduler = m_parts.bidding.scheduler();
    const std::optional<NextSnipe> next = scheduler.nextSnipe();
    m_parts.stayAwake.update(m_parts.bidding.runs().count(), scheduler.armedWithin(StayAwake::kLookAheadSeconds),
        next ? Clock::system().localNow().addMSecs(next->remainingMs) : QDateTime());
}

// The browser engine starts a minute before a snipe's run: its start-up,
// heavy on the processor, is then over before the run measures the site's
// clock and counts down.
void ProgramBeat::warmUpBrowser()
{
    if (m_parts.bidding.scheduler().armedWithin(kBrowserWarmUpSeconds) > 0)
        m_parts.browser.profile();
}

void ProgramBeat::markFinalReads(const QDateTime& siteNow)
{
    m_pendingRows->markFinalReadsPending(m_parts.updater.readTimes(), siteNow);
}

// The row read waits for its page: it runs right after the beat has returned,
// so the clock keeps moving while a page hangs.
void ProgramBeat::readPendingRow()
{
    m_parts.deferredWork.post(QStringLiteral("read pending row"), [this] { readNextPendingRow(); });
}

void ProgramBeat::readNextPendingRow()
{
    if (const int row = m_pendingRows->nextDueRow(m_parts.updater.retries())) {
        m_parts.updater.refreshRows(m_parts.model.cell(row, Column::Item));
        m_readSinceTrim = true;
        return;
    }
    // Reading pages leaves the heap full of holes between the rows' small
    // texts: once nothing is left to read, the free pages go back to the system.
    if (m_readSinceTrim) {
        m_readSinceTrim = false;
#ifdef __GLIBC__
        malloc_trim(0);
#endif
    }
}

} // namespace quillet

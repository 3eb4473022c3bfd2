/*
 * Keeps one PageBidRun per placement asked for, each a child of the runner and listed in m_runs
 * until it ends. Every run's status passes straight on, but its countdown passes on only while it
 * is the shown run. Whenever a run's moment changes or a run ends, the shown run is chosen again
 * and handed to showPage.
 */
#include "bidding/ui/BidRunner.h"

#include <limits>

namespace quillet {

BidRunner::BidRunner(BidRunContext context, QObject* parent)
    : QObject(parent)
    , m_context(std::move(context))
{
    // Each run is given this context, so all the runs share this runner's one SignInGate.
    m_context.gate = &m_gate;
}

BidRunner::~BidRunner()
{
    // Pages go before the profile and off the view first.
    if (showPage)
        showPage(nullptr);
    for (const QPointer<PageBidRun>& run : m_runs)
        delete run.data();
}

void BidRunner::place(const BidRequest& request, BidRuns::Done done)
{
    auto* run = new PageBidRun(m_context, request, std::move(done), this);
    m_runs << run;
    connect(run, &PageBidRun::statusText, this, &BidRunner::statusText);
    connect(run, &PageBidRun::countdownText, this, [this, run](const QString& text) {
        if (run == m_shown)
            emit countdownText(text);
    });
    connect(run, &PageBidRun::momentChanged, this, &BidRunner::chooseShownRun);
    connect(run, &PageBidRun::ended, this, [this, run] {
        m_runs.removeAll(run);
        chooseShownRun();
        run->deleteLater();
    });
    run->start();
}

void BidRunner::chooseShownRun()
{
    PageBidRun* next = nullptr;
    qint64 soonest = std::numeric_limits<qint64>::max();
    for (const QPointer<PageBidRun>& run : m_runs) {
        if (!run || run->finished() || !run->page())
            continue;
        // A run without a moment ranks after every run that has one. On equal times the run listed
        // earlier stays chosen, because the comparison is strict.
        const qint64 left = run->msUntilMoment().value_or(std::numeric_limits<qint64>::max() - 1);
        if (!next || left < soonest) {
            next = run;
            soonest = left;
        }
    }
    // The same run as before means showPage is not called again. A null choice still goes through,
    // so the mini browser gets its own page back.
    if (next == m_shown && next)
        return;
    m_shown = next;
    if (showPage)
        showPage(next ? next->page() : nullptr);
}

void BidRunner::siteClockChanged()
{
    for (const QPointer<PageBidRun>& run : m_runs) {
        if (run)
            run->siteClockChanged();
    }
}

void BidRunner::abandonAll()
{
    // Loops over a copy, because the ended handler removes runs from m_runs while they are being
    // abandoned.
    const QList<QPointer<PageBidRun>> runs = m_runs;
    for (const QPointer<PageBidRun>& run : runs) {
        if (run)
            run->abandon();
    }
}

} // namespace quillet

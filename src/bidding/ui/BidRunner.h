#pragma once
// Carries out the bid runs on pages of their own, side by side: starts one
// for each placement asked for, keeps the mini browser on the run whose
// moment is next, passes the runs' statuses on, and lets the runs follow a
// new reading of the site clock.
#include "bidding/BidRuns.h"
#include "bidding/SignInGate.h"
#include "bidding/ui/PageBidRun.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

namespace quillet {

class BidRunner final : public QObject {
    Q_OBJECT
public:
    explicit BidRunner(BidRunContext context, QObject* parent = nullptr);
    ~BidRunner() override;

    BidRunContext& context() { return m_context; }
    SignInGate& signInGate() { return m_gate; }

    // Starts a run and returns at once; done comes when it has ended.
    void place(const BidRequest& request, BidRuns::Done done);
    int count() const { return static_cast<int>(m_runs.size()); }
    // The run shown in the mini browser (its moment is next); null when none.
    PageBidRun* shownRun() const { return m_shown; }
    void siteClockChanged();
    // The program is ending: every run ends now, sending nothing more.
    void abandonAll();

    // Shows a page in the mini browser (null: its own page).
    std::function<void(BrowserPage*)> showPage;

signals:
    void statusText(const QString& text);
    // The countdown of the run shown.
    void countdownText(const QString& text);

private:
    void chooseShownRun();

    BidRunContext m_context;
    SignInGate m_gate;
    QList<QPointer<PageBidRun>> m_runs;
    QPointer<PageBidRun> m_shown;
};

} // namespace quillet

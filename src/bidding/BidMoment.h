#pragma once
// When a bid run confirms: the auction's end minus (lead + 2 s) on the site's
// clock, in milliseconds. The moment is anchored to the monotonic clock, so a
// step of the wall clock during the countdown cannot move it; a new reading
// of the site clock or of the end time anchors it again.
#include "common/Clock.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace quillet {

class BidMoment final {
public:
    // The confirmation goes this long before the lead time asks.
    static constexpr qint64 kBeforeLeadMs = 2000;
    // The countdown text is refreshed this often.
    static constexpr qint64 kTextIntervalMs = 500;
    // The send leads the moment by at most this much, however slow the
    // measured way to the site: a confirmation must not reach the site
    // noticeably before its moment when the way happens to be quick.
    static constexpr qint64 kMaxAimLeadMs = 50;
    // The transit is taken from this many of the latest measurements.
    static constexpr int kTransitSamples = 3;

    BidMoment(const Clock& clock, qint64 leadMs);

    // siteEnd as the site prints it; siteNow: site time now, to the millisecond.
    void anchorToEnd(const QDateTime& siteEnd, const QDateTime& siteNow);
    // The auction ends msLeft from now.
    void anchorToMsLeft(qint64 msLeft);
    bool anchored() const { return m_anchored; }

    qint64 leadMs() const { return m_leadMs; }
    // Negative once passed; both are meaningless before the first anchor.
    qint64 msUntilEnd() const;
    qint64 msUntilMoment() const;
    bool due() const { return msUntilMoment() <= 0; }
    bool ended() const { return m_anchored && msUntilEnd() <= 0; }
    // The next sleep of the countdown: the text interval, or exactly what is left.
    qint64 nextSleepMs() const;
    // Until the countdown text shows another number: it counts whole seconds.
    qint64 msUntilTextChanges() const;
    // " Counting Down: " and the whole seconds still to wait, rounded up.
    QString statusText() const;

    // One measured transit to the site (from the run's own page loads): the
    // send is aimed that much earlier, so that it reaches the site at the
    // moment. The smallest of the latest few counts, so the send never leaves
    // earlier than the moment less a transit actually measured.
    void noteTransit(qint64 ms);
    void forgetTransits() { m_transits.clear(); }
    qint64 aimLeadMs() const;
    // Until the confirmation leaves: the moment less the aim's lead.
    qint64 msUntilSend() const { return msUntilMoment() - aimLeadMs(); }

    static const QString kCountingDown;

private:
    const Clock& m_clock;
    qint64 m_leadMs;
    qint64 m_endMonotonicMs = 0;
    bool m_anchored = false;
    std::vector<qint64> m_transits; // the latest first
};

// Milliseconds between two site readings, compared as plain readings (no zone).
qint64 siteMsBetween(const QDateTime& from, const QDateTime& to);

} // namespace quillet

/*
 * Turns each tick's counts into hold and release calls on a SleepInhibitor. It remembers whether
 * it holds and what reason it last gave, so it calls the inhibitor only when either changes.
 */
#include "upkeep/StayAwake.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace quillet {

StayAwake::StayAwake(SleepInhibitor& inhibitor, std::function<double()> leadSeconds)
    : m_inhibitor(inhibitor)
    , m_leadSeconds(std::move(leadSeconds))
{
}

QString StayAwake::reasonText(bool bidUnderWay, const QDateTime& bidAt)
{
    if (bidUnderWay)
        return QCoreApplication::translate("StayAwake", "A bid is under way");
    if (!bidAt.isValid())
        return QCoreApplication::translate("StayAwake", "A snipe is due");
    // The locale's short time without its seconds: "12:04", "12:04 PM".
    const QLocale locale;
    QString format = locale.timeFormat(QLocale::ShortFormat);
    // Drops a seconds field together with its separator, so "HH:mm:ss" becomes "HH:mm"; a format
    // without seconds is left unchanged.
    format.remove(QRegularExpression(QStringLiteral("[:.]s+")));
    return QCoreApplication::translate("StayAwake", "A snipe is due at %1").arg(locale.toString(bidAt.time(), format));
}

void StayAwake::update(int runsUnderWay, int snipesDue, const QDateTime& firstEnd)
{
    const bool due = runsUnderWay > 0 || snipesDue > 0;
    if (!due) {
        // Release is called only when a hold was given, so repeated idle ticks do not release
        // again.
        if (m_holding)
            m_inhibitor.release();
        m_holding = false;
        m_reason.clear();
        return;
    }
    QDateTime bidAt;
    if (firstEnd.isValid()) {
        const double lead = m_leadSeconds ? m_leadSeconds() : 0;
        // The bid time is the end minus the lead time and the margin. For example, a 90 s lead and
        // an end at 12:10:00 give 12:08:28. Without a lead function the lead counts as 0.
        bidAt = firstEnd.addMSecs(-static_cast<qint64>(std::llround(lead * 1000)) - kBidMarginMs);
    }
    const QString reason = reasonText(runsUnderWay > 0, bidAt);
    // While holding, the same reason makes no new call.
    if (m_holding && reason == m_reason)
        return;
    m_holding = true;
    m_reason = reason;
    m_inhibitor.hold(reason);
}

} // namespace quillet

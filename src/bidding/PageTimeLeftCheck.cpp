/*
 * Keeps each item's last page reading of time left, with the monotonic moment it was taken, and
 * compares the site clock's count against it. look asks for one clock measurement when a row not
 * yet counted by its page disagrees; measured, called when that measurement ends, moves rows still
 * off into the page-counted set, which countedMsLeft then counts down from the middle of each
 * reading.
 */
#include "bidding/PageTimeLeftCheck.h"

namespace quillet {

namespace {

qint64 floorSeconds(qint64 ms)
{
    // Rounds toward minus infinity: -1 ms gives -1 second, -1000 ms gives -1, and -1001 ms gives
    // -2.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

} // namespace

qint64 msLeftByPage(qint64 pageMsLeft, qint64 readAtMs, qint64 nowMs)
{
    return pageMsLeft - (nowMs - readAtMs);
}

qint64 middleMs(const TimeLeftRange& range)
{
    // For a range of 60 to 119 seconds this gives 60000 + 59 * 500 = 89500 ms.
    return range.fromSeconds * 1000 + (range.toSeconds - range.fromSeconds) * 500;
}

PageTimeLeftCheck::PageTimeLeftCheck(const Clock& clock)
    : m_clock(clock)
{
}

void PageTimeLeftCheck::recordRead(
    const QString& item, const QString& timeLeftText, qint64 askedAtMs, qint64 receivedAtMs)
{
    const std::optional<TimeLeftRange> range = readTimeLeft(timeLeftText);
    if (!range) {
        forget(item);
        return;
    }
    // The page was made somewhere within the round trip.
    m_readings.insert(item, { askedAtMs + (receivedAtMs - askedAtMs) / 2, *range });
}

void PageTimeLeftCheck::forget(const QString& item)
{
    m_readings.remove(item);
    m_countedByPage.remove(item);
}

void PageTimeLeftCheck::forgetAll()
{
    m_readings.clear();
    m_countedByPage.clear();
}

std::optional<bool> PageTimeLeftCheck::disagrees(const QString& item, qint64 siteMsLeft) const
{
    return disagreesAt(item, siteMsLeft, m_clock.monotonicMs());
}

std::optional<bool> PageTimeLeftCheck::disagreesAt(const QString& item, qint64 siteMsLeft, qint64 nowMs) const
{
    const auto found = m_readings.constFind(item);
    if (found == m_readings.constEnd())
        return std::nullopt;
    // The site clock's count as it stood when the page was read.
    const qint64 atRead = siteMsLeft + (nowMs - found->readAtMs);
    return !found->range.contains(floorSeconds(atRead), kSlackSeconds);
}

bool PageTimeLeftCheck::look(const QList<ArmedCount>& armed)
{
    bool measure = false;
    // One reading of the clock for the pass: it runs over every armed row.
    const qint64 nowMs = m_clock.monotonicMs();
    for (const ArmedCount& row : armed) {
        const std::optional<bool> off = disagreesAt(row.item, row.siteMsLeft, nowMs);
        if (!off)
            continue;
        if (!*off) {
            // The site clock and the page agree (again): the site clock counts.
            m_countedByPage.remove(row.item);
            continue;
        }
        // A row already counted by its page that still disagrees does not ask for another
        // measurement.
        measure = measure || !m_countedByPage.contains(row.item);
    }
    // m_measuring stays set until measured is called, so repeated looks ask for only one
    // measurement.
    if (!measure || m_measuring)
        return false;
    m_measuring = true;
    return true;
}

bool PageTimeLeftCheck::measured(const QList<ArmedCount>& armed)
{
    m_measuring = false;
    bool newlyCounted = false;
    const qint64 nowMs = m_clock.monotonicMs();
    for (const ArmedCount& row : armed) {
        if (disagreesAt(row.item, row.siteMsLeft, nowMs).value_or(false) && !m_countedByPage.contains(row.item)) {
            m_countedByPage.insert(row.item);
            newlyCounted = true;
        }
    }
    if (!newlyCounted || m_told)
        return false;
    // m_told is never cleared, so later rows that become counted by their page bring no further
    // message.
    m_told = true;
    return true;
}

std::optional<qint64> PageTimeLeftCheck::countedMsLeft(const QString& item) const
{
    if (m_countedByPage.isEmpty() || !m_countedByPage.contains(item))
        return std::nullopt;
    const Reading& reading = m_readings[item];
    return msLeftByPage(middleMs(reading.range), reading.readAtMs, m_clock.monotonicMs());
}

QHash<QString, qint64> PageTimeLeftCheck::countedMsLeftByItem() const
{
    QHash<QString, qint64> left;
    for (const QString& item : m_countedByPage) {
        if (const std::optional<qint64> ms = countedMsLeft(item))
            left.insert(item, *ms);
    }
    return left;
}

} // namespace quillet

#pragma once
// The item pages' own time left as a check on the site's clock. Every read of
// an item page leaves a reading: the time left it printed and when, on the
// monotonic clock, it was read. An armed row whose end counted on the site
// clock and whose reading disagree by more than the slack makes the clock be
// measured again; a row still off after that counts down by its reading on the
// monotonic clock, and the user hears of it once. No snipe waits for any of this.
#include "bidding/TimeLeftText.h"
#include "common/Clock.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace quillet {

// Milliseconds left now by a page's time left: what it said at the read, less
// the time since the read.
qint64 msLeftByPage(qint64 pageMsLeft, qint64 readAtMs, qint64 nowMs);

// The middle of a time-left range, in milliseconds.
qint64 middleMs(const TimeLeftRange& range);

// An armed row as the check sees it: its end counted on the site clock.
struct ArmedCount {
    QString item;
    qint64 siteMsLeft = 0;
};

class PageTimeLeftCheck final {
public:
    // Whole seconds the site clock's count may be off the page's time left.
    static constexpr qint64 kSlackSeconds = 5;

    explicit PageTimeLeftCheck(const Clock& clock);

    // A read of the item's page that printed timeLeftText; asked for at
    // askedAtMs, answered at receivedAtMs (monotonic). A page without a time
    // left (ended, unreadable) leaves no reading.
    void recordRead(const QString& item, const QString& timeLeftText, qint64 askedAtMs, qint64 receivedAtMs);
    void forget(const QString& item);
    // The monotonic clock stood still while the wall clock went on (a
    // suspend): every reading is stale.
    void forgetAll();

    // Whether the site clock's count (siteMsLeft now) is off the row's last
    // reading by more than the slack; none without a reading.
    std::optional<bool> disagrees(const QString& item, qint64 siteMsLeft) const;

    // One look at the armed rows: true when the site clock is to be measured
    // again now (a row not yet counted by its page disagrees, and no
    // measurement asked for here is under way).
    bool look(const QList<ArmedCount>& armed);
    // The measurement asked for has ended (measured or not): armed rows still
    // off count by their page from now on. True when the user is to be told
    // now: the first time in the program's run.
    bool measured(const QList<ArmedCount>& armed);
    bool measuring() const { return m_measuring; }

    // Milliseconds left for a row that counts by its page; none for the others.
    std::optional<qint64> countedMsLeft(const QString& item) const;
    // The same for every row that counts by its page (usually none).
    QHash<QString, qint64> countedMsLeftByItem() const;
    int countedRows() const { return int(m_countedByPage.size()); }

private:
    struct Reading {
        qint64 readAtMs = 0; // monotonic, the middle of the read's round trip
        TimeLeftRange range;
    };

    std::optional<bool> disagreesAt(const QString& item, qint64 siteMsLeft, qint64 nowMs) const;

    const Clock& m_clock;
    QHash<QString, Reading> m_readings;
    QSet<QString> m_countedByPage;
    bool m_measuring = false;
    bool m_told = false;
};

} // namespace quillet

#pragma once
// Decides, on every pass of the two-second tick, whether an armed row (Mybid
// "S: " and the maximum) has come close enough to its end on the site's clock
// to start its bid run, and holds all sniping back once an auction is won when
// the user asked for that. Armed rows of a snipe group that holds a win go
// back to watch first (SnipeGroups). Free of widgets: the window, the site
// clock and the bid run are reached through hooks.
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace quillet {

class ArmedRereads;
class ArmedRows;
class WatchListModel;

// A snipe the scheduler has just armed for its run.
struct SnipeStart {
    QString item;
    QString amount; // Mybid without its "S: " prefix
    float lateSeconds = 0; // how late the pass noticed it, 0..kLatenessCap (recorded only)
};

// The armed row whose auction ends first, and its time left on the site's clock.
struct NextSnipe {
    QString item;
    qint64 remainingMs = 0; // negative once the end has passed
};

class SnipeScheduler final {
public:
    static constexpr auto kWonStopStatus = QT_TRANSLATE_NOOP("StatusRow", " Won Item Present - Snip Disabled ");
    // The run needs about two minutes to sign in and load the bid page before
    // the bid moment, so it starts this much earlier than the lead time.
    static constexpr double kRunPreparationSeconds = 120;
    // Lateness above this is recorded as this.
    static constexpr float kLatenessCap = 30;
    // Seconds left at which the site clock is measured again, just before the
    // usual start of a run with no lead time.
    static constexpr qint64 kResyncAtA = 120;
    static constexpr qint64 kResyncAtB = 121;

    struct Hooks {
        // Lead time in seconds: minutes × 60 + seconds, from the program's settings.
        std::function<double()> leadSeconds;
        // Site time now, to the millisecond.
        std::function<QDateTime()> siteNow;
        // Measure the site clock again (the clock label's click).
        std::function<void()> resynchronise;
        // "Don't Snipe after first Win." is checked.
        std::function<bool()> stopAfterWin;
        // A bid run is in progress: the status label is the run's.
        std::function<bool()> bidRunning;
        std::function<QString()> bidStatus;
        std::function<void(const QString&)> setBidStatus;
        std::function<void(bool)> setBusy;
        // Hand the snipe to its own bid run; it starts after the pass has returned.
        std::function<void(const SnipeStart&)> startRun;
        // Rows went back to watch (their snipe group holds a win): keep the list on disk now. May be empty.
        std::function<void()> saveList;
        // Milliseconds left for a row that counts down by its item page's
        // time left instead of the site clock; none for the others. May be empty.
        std::function<std::optional<qint64>(const QString& item)> countedMsLeft;
    };

    // An armed row with its end counted on the site clock, and its time left
    // as the pass counts it (by its item page where that counts).
    struct Armed {
        QString item;
        qint64 siteMsLeft = 0;
        qint64 msLeft = 0;
    };

    SnipeScheduler(WatchListModel& model, Hooks hooks, const QLocale& locale = QLocale());
    ~SnipeScheduler();
    SnipeScheduler(const SnipeScheduler&) = delete;
    SnipeScheduler& operator=(const SnipeScheduler&) = delete;

    // One scheduling pass over the armed rows.
    void checkSnipes();
    // True when any row's Color is green (won); false for an empty list.
    bool wonItemPresent() const;
    // Armed rows whose run would start within the next `seconds` (or is overdue).
    int armedWithin(double seconds) const;
    // The armed row that ends first (by its kept end reading; the upper row
    // of two that end together); none when no row is armed.
    std::optional<NextSnipe> nextSnipe() const;
    // Every armed row with a date to count to, in list order.
    QList<Armed> armedRows() const;
    // Armed rows that are read ("R") and due for a read again become pending,
    // so the tick reads them. Gives how many were marked.
    int markRereadsPending(const ArmedRereads& rereads);

    // Whole seconds from siteNow to the end time in the cell, counted as the
    // number of second boundaries between them (negative once the end has
    // passed); none when the cell holds no date.
    static std::optional<qint64> secondsLeft(
        const QString& endtimeCell, const QDateTime& siteNow, const QLocale& locale = QLocale());
    // How many seconds past its ideal start a row with secondsLeft was
    // noticed: threshold − secondsLeft, capped at kLatenessCap.
    static float lateness(double threshold, qint64 secondsLeft);

private:
    // True when the row is armed, still running and has a date to count to.
    bool armed(int row) const;
    // Whole seconds left for an armed row: by its item page where that
    // counts, else from its kept end reading to siteNow.
    std::optional<qint64> secondsLeftOf(int row, const QDateTime& siteNow) const;
    // Each armed row with a date to count to, in list order: siteMsLeft by
    // the site clock, msLeft by the page where that counts.
    void visitArmed(const std::function<void(int row, qint64 siteMsLeft, qint64 msLeft)>& visit) const;

    WatchListModel& m_model;
    Hooks m_hooks;
    QLocale m_locale;
    // Kept from the list's changes: a pass looks at these, not every row.
    std::unique_ptr<ArmedRows> m_rows;
};

} // namespace quillet

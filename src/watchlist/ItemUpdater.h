#pragma once
// Refreshes watch-list rows from their item pages: every row top to bottom, or
// one row by item number. The window-side effects (status text, busy pointer,
// the auto-update timer and tray entry, sign-in renewal) come in as hooks.
// A row whose read fails is marked and waits out a growing pause before the
// next try (retries()); a full refresh goes on with the rows after it.
#include "retrieval/HttpTransfer.h"
#include "retrieval/RetrySchedule.h"
#include "watchlist/ReadTimes.h"

#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace quillet {

class WatchListModel;
struct ProgramState;

class ItemUpdater final : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void(const QString&)> setStatus; // updateStatusLabel
        std::function<void(bool)> setBusy; // the busy pointer
        std::function<void(bool)> setAutoRefreshEnabled; // autoUpdateTimer and updateItemsAction
        std::function<QString(const QString& item)> pageUrl; // item page address
        // The item page addresses for one refresh, asked for once as it starts
        // (the stored addresses are read once, not per row); pageUrl when empty.
        std::function<std::function<QString(const QString& item)>()> pageUrlsForRefresh;
        std::function<void()> renewSignIn; // renews the sign-in; may be empty
        std::function<QDateTime()> siteNow; // site time now; the local clock when empty
        std::function<qint64()> monotonicMs; // the monotonic clock; may be empty
        // A row was read: its page's time left, asked for and answered at these monotonic times. May be empty.
        std::function<void(const QString& item, const QString& timeLeft, qint64 askedAtMs, qint64 receivedAtMs)>
            rowRead;
    };

    ItemUpdater(WatchListModel& model, HttpTransfer& itemPageTransfer, const ProgramState& state, Hooks hooks,
        QObject* parent = nullptr);

    // Empty: every row. Otherwise the item number of the one row to refresh
    // (a row left in "U" by an earlier failure is read first, instead).
    // Returns at once; the rows are read one after another as their pages
    // come, and running() is true until the last one is in.
    void refreshRows(const QString& onlyItem = {});
    bool running() const { return m_running; }

    // One tick of the 30-second auto-update timer.
    void autoUpdateTick(bool autoUpdateChecked);
    int autoUpdateTickCount() const { return m_autoUpdateTickCount; }

    // Cell dates are written in this locale (the user's by default).
    void setLocale(const QLocale& locale) { m_locale = locale; }

    RetrySchedule& retries() { return m_retries; }
    const RetrySchedule& retries() const { return m_retries; }
    // When each row was last read, in site time.
    const ReadTimes& readTimes() const { return m_readTimes; }

    // A bigger item page is refused as a failed read: no item page is near it,
    // and reading one would only cost memory and time.
    static constexpr qint64 kMaxPageBytes = 4LL * 1024 * 1024;

    static const QString kUpdating;
    static const QString kReady;
    static const QString kUpdatingError;
    static const QString kRecovering;

private:
    enum class RowOutcome { Read, Failed, Stopped };
    void onTransferState(int state);
    void readNextRow();
    void takePage(const QString& item, const HttpTransfer::Result& page, const QDateTime& askedAt, qint64 askedAtMs);
    RowOutcome takeRow(const QString& item, const HttpTransfer::Result& page, const QDateTime& askedAt,
        qint64 askedAtMs, qint64 receivedAtMs);
    void endRefresh();
    qint64 monotonicMs() const;
    bool markFailed(const QString& item, int position, const HttpTransfer::Result& page);
    void finish(const QString& statusText);
    void status(const QString& text);
    void busy(bool on);
    void autoRefresh(bool on);

    WatchListModel& m_model;
    HttpTransfer& m_itemPages;
    const ProgramState& m_state;
    Hooks m_hooks;
    QLocale m_locale;
    bool m_running = false;
    qint16 m_autoUpdateTickCount = 0;
    RetrySchedule m_retries;
    ReadTimes m_readTimes;
    QString m_readingItem; // whose page is on its way; empty between reads
    QStringList m_itemsToRead; // the rest of the refresh under way, by item number
    std::function<QString(const QString& item)> m_pageUrl; // the refresh under way's addresses
    bool m_readFailed = false; // a row of the refresh under way failed
};

} // namespace quillet

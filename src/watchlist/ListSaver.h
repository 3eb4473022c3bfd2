#pragma once
// The one way the watch list reaches the store. Every change (add, paste, drop,
// removal, bid dialog, a run's end, the harvest, the exit) saves through it. A
// save that fails keeps the change in the list, tells the user once with the
// store's reason, and is tried again every half minute on the given clock until
// it lands; then the trouble is over and the next failure is told anew.
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace quillet {

class Clock;

class ListSaver final : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // Writes the whole list; false with the reason in words when it did not land.
        std::function<bool(QString* reason)> write;
        // The first failure after a good save (or the start), with its reason.
        std::function<void(const QString& reason)> tellFailure;
        // A save landed after failures: the trouble is over. May be empty.
        std::function<void()> troubleOver;
    };

    static constexpr qint64 kRetryMs = 30'000;

    ListSaver(const Clock& clock, Hooks hooks, QObject* parent = nullptr);

    // Saves now; false when it failed (then it is tried again later).
    bool save();
    // Tries again when a failed save is at least kRetryMs old; the built-in
    // timer calls it, tests call it after moving their clock.
    void retryIfDue();

    // A change is in the list that the store does not hold.
    bool unsaved() const { return m_unsaved; }
    // Why the last save failed; empty while nothing is unsaved.
    QString reason() const { return m_reason; }

private:
    void armTimer();

    const Clock& m_clock;
    Hooks m_hooks;
    QTimer m_timer;
    bool m_unsaved = false;
    bool m_told = false;
    QString m_reason;
    qint64 m_lastTryMs = 0;
};

} // namespace quillet

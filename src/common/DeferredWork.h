#pragma once
// Long work handed over by a timer's handler: each step runs once the handler
// has returned to the event loop, one step at a time, in the order queued. A
// step may wait (a download, a bid run); the next one starts when it returns,
// while timers, and the handler that queued it, keep being served.
#include <QObject>
#include <QString>
#include <deque>
#include <functional>

namespace quillet {

class DeferredWork final : public QObject {
    Q_OBJECT
public:
    explicit DeferredWork(QObject* parent = nullptr);

    // Queues step. A named step whose name is already waiting is not queued a
    // second time: a tick that comes round again while a download hangs does
    // not pile up reads.
    void post(const QString& name, std::function<void()> step);
    void post(std::function<void()> step) { post({}, std::move(step)); }

    bool isWaiting(const QString& name) const;
    int waitingCount() const { return static_cast<int>(m_steps.size()); }
    // A step is running now (it may be waiting inside it).
    bool running() const { return m_running; }
    // Drops every waiting step; a running one goes on.
    void clear() { m_steps.clear(); }

private:
    void runWaiting();

    struct Step {
        QString name;
        std::function<void()> run;
    };
    std::deque<Step> m_steps;
    bool m_scheduled = false;
    bool m_running = false;
};

} // namespace quillet

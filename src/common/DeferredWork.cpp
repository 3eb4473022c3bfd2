/*
 * Queues steps and drains them in order from one queued call made once control is back in the
 * event loop. m_scheduled keeps at most one such call pending; m_running stops a step that spins
 * the event loop from starting a second drain, so steps posted meanwhile are picked up by the loop
 * already running.
 */
#include "common/DeferredWork.h"

#include "common/Lifecycle.h"

#include <QPointer>

namespace quillet {

DeferredWork::DeferredWork(QObject* parent)
    : QObject(parent)
{
}

void DeferredWork::post(const QString& name, std::function<void()> step)
{
    if (!step || Lifecycle::ending())
        return;
    if (!name.isEmpty() && isWaiting(name))
        return;
    m_steps.push_back({ name, std::move(step) });
    if (m_scheduled || m_running)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &DeferredWork::runWaiting, Qt::QueuedConnection);
}

bool DeferredWork::isWaiting(const QString& name) const
{
    for (const Step& step : m_steps) {
        if (step.name == name)
            return true;
    }
    return false;
}

void DeferredWork::runWaiting()
{
    m_scheduled = false;
    if (m_running)
        return;
    m_running = true;
    QPointer<DeferredWork> self(this);
    while (!m_steps.empty()) {
        if (Lifecycle::ending()) {
            m_steps.clear();
            break;
        }
        // The step is removed before it runs, so it can post its own name again and be queued
        // anew.
        const std::function<void()> run = std::move(m_steps.front().run);
        m_steps.pop_front();
        run();
        // The program may have ended, and this object gone, inside the step.
        if (!self)
            return;
    }
    m_running = false;
}

} // namespace quillet

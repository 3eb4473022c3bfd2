/*
 * Runs the single-instance check. Only when this copy goes on running does it forward the second
 * copy's show request, the Unix signals and the session's commit-data request as its own signals.
 */
#include "shell/OutsideRequests.h"

#include "common/SingleInstance.h"
#include "shell/StartRefusal.h"
#include "shell/UnixSignals.h"

#include <QGuiApplication>

namespace quillet {

OutsideRequests::OutsideRequests(QObject* parent)
    : QObject(parent)
{
}

OutsideRequests::~OutsideRequests() = default;

int OutsideRequests::start(QWidget* window)
{
    m_instance = std::make_unique<SingleInstance>();
    // A status of zero or more means this copy ends. Nothing is connected then, and the caller
    // exits with that status.
    if (const int status = tellInstanceOutcome(*m_instance, window); status >= 0)
        return status;
    connect(m_instance.get(), &SingleInstance::showRequested, this, &OutsideRequests::showRequested);
    m_signals = std::make_unique<UnixSignals>();
    connect(m_signals.get(), &UnixSignals::endRequested, this, &OutsideRequests::endRequested);
    connect(m_signals.get(), &UnixSignals::reportRequested, this, &OutsideRequests::reportRequested);
    // The end of the desktop session leads to the same end as the end signal.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &OutsideRequests::endRequested);
    return -1;
}

} // namespace quillet

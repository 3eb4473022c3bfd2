#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into a request to end, and SIGUSR1 into a
// request for a state report, both delivered on the UI thread (self-pipe: the
// handler only writes one byte). catchEarly() installs the handler first thing
// in main(); what arrives before the object exists waits in the pipe.
#include <QObject>

class QSocketNotifier;

namespace quillet {

class UnixSignals final : public QObject {
    Q_OBJECT
public:
    explicit UnixSignals(QObject* parent = nullptr);
    ~UnixSignals() override;

    // Catches the signals from now on, before anything slow runs. Safe to call again.
    static void catchEarly();

signals:
    void endRequested(int signalNumber);
    void reportRequested();

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace quillet

#pragma once
// One running copy per user. The first copy takes a per-user lock and answers
// on a per-user local socket; a later launch finds the lock taken and asks the
// running copy over that socket to show its main window. Both ends check that
// the other runs as the same user.
#include <QLockFile>
#include <QObject>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace quillet {

class SingleInstance final : public QObject {
    Q_OBJECT
public:
    // Takes the lock when it is free and then opens the channel
    // (AppPaths::instanceLockFile, AppPaths::instanceSocket).
    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    bool anotherCopyRuns() const { return !m_owned; }
    // The channel is open for later launches (this copy runs first).
    bool listening() const;

    // For a later launch: asks the running copy to show its main window and
    // waits up to timeoutMs for its answer. True when it answered.
    static bool askRunningCopyToShow(int timeoutMs = 5000);

    // What a later launch sends, and what the running copy answers.
    static constexpr char kShowRequest[] = "show\n";
    static constexpr char kShownAnswer[] = "ok\n";

signals:
    // A later launch asked for the main window.
    void showRequested();

private:
    void serve(QLocalSocket* socket);

    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
    bool m_owned = false;
};

} // namespace quillet

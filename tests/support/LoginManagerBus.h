#pragma once
// A private D-Bus daemon for tests, with (optionally) the fake login manager
// of tests/support/fake_login_manager on it. The test points the program's
// system bus at address() and reads what the login manager saw.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace quillet::test {

class LoginManagerBus final {
public:
    // withLoginManager false: the bus runs, but nobody owns the login manager's name.
    explicit LoginManagerBus(bool withLoginManager = true);
    ~LoginManagerBus();
    LoginManagerBus(const LoginManagerBus&) = delete;
    LoginManagerBus& operator=(const LoginManagerBus&) = delete;

    // The bus (and the login manager, when asked for) is up.
    bool started() const { return m_started; }
    // Starts the login manager on a bus that runs without one (one that
    // appears late); true once it serves.
    bool startLoginManager();
    QString address() const { return m_address; }
    // Every line the login manager wrote so far ("inhibit 1 what=…", "released 1").
    QStringList lines();
    // Lines starting with prefix.
    QStringList linesStartingWith(const QString& prefix);
    // Waits in the event loop until a line starts with prefix.
    bool waitForLine(const QString& prefix, int seconds);

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QProcess m_manager;
    QString m_address;
    QStringList m_lines;
    bool m_started = false;
};

} // namespace quillet::test

#pragma once
// The sleep inhibitor of the login manager (systemd-logind, elogind) on the
// system bus: Inhibit("sleep:idle", "Quillet Sniper", why, "block") hands out
// a file descriptor that holds the inhibitor until it is closed. The call
// never waits: the answer comes through the event loop. Without a login
// manager (no bus, nobody owns its name, the call fails) the program says so
// once and goes on without holding anything, until a login manager takes its
// name on the bus: then what is wanted is asked for. A hold with a new reason
// takes a new inhibitor and lets go of the old one once it is granted.
#include "upkeep/SleepInhibitor.h"

#include <QDBusConnection>
#include <QObject>
#include <functional>

namespace quillet {

class LoginManagerInhibitor final : public QObject, public SleepInhibitor {
    Q_OBJECT
public:
    // tell: one line for the user (stderr by default).
    using Tell = std::function<void(const QString&)>;

    explicit LoginManagerInhibitor(
        const QDBusConnection& bus = QDBusConnection::systemBus(), Tell tell = {}, QObject* parent = nullptr);
    ~LoginManagerInhibitor() override;

    void hold(const QString& why) override;
    void release() override;
    // The login manager's descriptor is held now.
    bool held() const { return m_fd >= 0; }

signals:
    // The login manager has answered a hold (granted is false when it refused or is missing).
    void answered(bool granted);

private:
    void ask();
    void unavailable(const QString& reason);
    void closeDescriptor();
    void loginManagerArrived();

    QDBusConnection m_bus;
    Tell m_tell;
    int m_fd = -1;
    QString m_why; // the reason wanted now
    QString m_heldWhy; // the reason of the held descriptor
    bool m_wanted = false;
    bool m_asking = false;
    bool m_unavailable = false;
    bool m_told = false;
};

} // namespace quillet

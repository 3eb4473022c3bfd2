#pragma once
// Only one flow signs in at a time: bid runs that find the sign-in form while
// another one signs in wait for it, then load their page again and find
// themselves signed in by the shared cookies.
#include <QObject>

namespace quillet {

class SignInGate final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Takes the gate for owner; false when another owner holds it.
    bool enter(const QObject* owner);
    // Lets go of the gate when owner holds it; tells the waiting flows.
    void leave(const QObject* owner);
    bool held() const { return m_owner != nullptr; }
    // Counts the sign-ins the site took: a flow whose page was loaded before
    // the latest one loads it again rather than signing in a second time
    // (a new sign-in would void the form the other flows already hold).
    int signIns() const { return m_signIns; }
    void signedIn() { ++m_signIns; }

signals:
    void freed();

private:
    const QObject* m_owner = nullptr;
    int m_signIns = 0;
};

} // namespace quillet

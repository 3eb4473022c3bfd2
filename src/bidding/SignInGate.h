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

signals:
    void freed();

private:
    const QObject* m_owner = nullptr;
};

} // namespace quillet

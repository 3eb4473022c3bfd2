#pragma once
// A network of the test's own: a namespace joined to this one by a veth pair,
// with test addresses (198.51.100.0/24, set aside for documentation) on both
// ends. Programs run inside it are reached over a real, non-loopback address,
// and nothing leaves the machine. Made by the constructor, removed by the
// destructor; needs root and the ip command.
#include <QString>
#include <QStringList>

namespace quillet::test {

class PrivateNetwork final {
public:
    PrivateNetwork();
    ~PrivateNetwork();
    PrivateNetwork(const PrivateNetwork&) = delete;
    PrivateNetwork& operator=(const PrivateNetwork&) = delete;

    bool ready() const { return m_ready; }
    // Why it could not be made, when not ready.
    QString why() const { return m_why; }
    // This side's address and the one inside the namespace.
    QString outerAddress() const { return m_outer; }
    QString innerAddress() const { return m_inner; }
    // The command that runs a program inside the namespace, to put before it.
    QStringList inside() const;

private:
    bool run(const QStringList& arguments);
    void removeLeftovers();
    void remove();

    QString m_ip; // the ip command
    QString m_namespace;
    QString m_outerLink;
    QString m_outer;
    QString m_inner;
    QString m_why;
    bool m_made = false;
    bool m_ready = false;
};

} // namespace quillet::test

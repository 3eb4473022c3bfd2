#pragma once
// A display of the test's own: an Xvfb server with a tray host (trayer), so a
// test that moves the pointer, types and reads the tray cannot be disturbed by
// other tests running at the same time. DISPLAY points at it while it lives,
// for the test and every program it starts.
#include <QByteArray>
#include <QProcess>
#include <QString>

namespace quillet::test {

class PrivateDisplay final {
public:
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // True when the server runs and the tray host is in place.
    bool ready() const { return m_ready; }
    QString name() const { return m_name; }

private:
    QProcess m_server;
    QProcess m_tray;
    QString m_name;
    QByteArray m_savedDisplay;
    bool m_hadDisplay = false;
    bool m_ready = false;
};

} // namespace quillet::test

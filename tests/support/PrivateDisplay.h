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
    // Without a tray host when withTray is false: the desktop of a user whose
    // panel has no notification area.
    explicit PrivateDisplay(bool withTray = true);
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // True when the server runs and the tray host (when asked for) is in place.
    bool ready() const { return m_ready; }
    // Starts the tray host now (a panel that comes up after the programs);
    // true once it runs on the display.
    bool startTrayHost();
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

#include <gtest/gtest.h>
#include <memory>

namespace quillet::test {

// Fixture for tests that drive the pointer and keyboard: each test gets a
// display of its own (skipped without the test display of scripts/with-xvfb).
class OnPrivateDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs the test display (scripts/with-xvfb)";
        display = std::make_unique<PrivateDisplay>();
        ASSERT_TRUE(display->ready()) << "Xvfb or trayer did not start";
    }
    void TearDown() override { display.reset(); }

    std::unique_ptr<PrivateDisplay> display;
};

} // namespace quillet::test

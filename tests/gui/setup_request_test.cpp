// The request for the sign-in when the main window shows without one: once
// per showing, so Cancel in the setup dialog really leaves the dialog.
#include "common/Lifecycle.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "store/SettingsStore.h"
#include "support/EventWait.h"
#include "support/SiteSetup.h"
#include "support/TempEnvironment.h"
#include "upkeep/ui/SetupDialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::test;

namespace {

class SetupRequest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Lifecycle::resetForTests();
        SettingsStore store(env.storePath());
        pointSitesAt(store, closedSite());
        // The request box is answered with OK, the setup dialog with Cancel.
        answerer.setInterval(10);
        QObject::connect(&answerer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                requests << box->text();
                box->accept();
            } else if (auto* dialog = qobject_cast<SetupDialog*>(modal)) {
                ++cancels;
                dialog->reject();
            }
        });
        answerer.start();
    }

    void TearDown() override
    {
        answerer.stop();
        app.reset();
        Lifecycle::resetForTests();
    }

    // The main window is active and no dialog of the program is up.
    bool backAtTheMainWindow() const
    {
        return !QApplication::activeModalWidget() && app->mainWindow().isActiveWindow();
    }

    TempEnvironment env;
    std::unique_ptr<Application> app;
    QTimer answerer;
    QStringList requests;
    int cancels = 0;
};

} // namespace

TEST_F(SetupRequest, IsAskedOncePerShowingOfTheMainWindow)
{
    app = std::make_unique<Application>();
    ASSERT_TRUE(app->start(QStringLiteral("/show")));
    MainWindow& w = app->mainWindow();
    ASSERT_TRUE(waitUntil([&] { return cancels == 1 && !QApplication::activeModalWidget(); }, 20));
    EXPECT_EQ(requests, QStringList { QStringLiteral("Please Setup your Ebay User and Password") });

    // Activations within the same showing ask nothing.
    w.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return backAtTheMainWindow(); }, 20));
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return other.isActiveWindow(); }, 20));
    w.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return backAtTheMainWindow(); }, 20));
    EXPECT_EQ(requests.size(), 1);
    EXPECT_EQ(cancels, 1);

    // Hidden and shown again (the tray's "Watch Auction"): asked again.
    w.hide();
    other.activateWindow(); // where the focus goes in between
    ASSERT_TRUE(waitUntil([&] { return other.isActiveWindow(); }, 20));
    w.showMainWindow();
    ASSERT_TRUE(waitUntil([&] { return cancels == 2 && !QApplication::activeModalWidget(); }, 20));
    EXPECT_EQ(requests.size(), 2);
}

// Test entry point for end-to-end tests: they run under the display that
// scripts/test provides (a private Xvfb), as the programs they start do.
#include "browser/ui/BrowserEngine.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Listing the tests at build time happens without a display.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Windows of the program hold the embedded browser, whose engine reads
    // its flags when the application object is made.
    quillet::configureBrowserEngine();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

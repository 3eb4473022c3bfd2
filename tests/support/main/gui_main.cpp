// Test entry point for widget tests; scripts/test runs them offscreen.
#include "browser/ui/BrowserEngine.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Windows of the program hold the embedded browser, whose engine reads
    // its flags when the application object is made.
    quillet::configureBrowserEngine();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

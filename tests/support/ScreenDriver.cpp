/*
 * Sends pointer and keyboard input to the test display by running xdotool as a child process, and
 * picks places and texts out of the program's JSON state report. Every input function goes through
 * xdotool(), which waits up to ten seconds and counts success only for a normal exit with code 0.
 * The lookups search a report's "windows" array, then a window's "controls" array, each matching
 * on the object name first and on a second key only when no entry matches by name.
 */
#include "ScreenDriver.h"

#include <QProcess>

namespace quillet::test::ScreenDriver {

bool xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    // A program that cannot start, runs past the ten seconds, crashes or exits non-zero all give
    // false.
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void moveTo(QPoint point)
{
    // The result is dropped, so moveTo reports no failure.
    xdotool({ QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()) });
}

bool click(QPoint point, int button, int count)
{
    // One xdotool run moves and then clicks, with 80 ms between repeated presses; a count of 2 at
    // button 1 makes a double click at point.
    return xdotool({ QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()),
        QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(count), QStringLiteral("--delay"),
        QStringLiteral("80"), QString::number(button) });
}

bool typeText(const QString& text)
{
    // 20 ms between keystrokes.
    return xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text });
}

bool key(const QString& name)
{
    return xdotool({ QStringLiteral("key"), name });
}

QPoint centre(const QJsonObject& rect)
{
    return rectangle(rect).center();
}

QRect rectangle(const QJsonObject& rect)
{
    // A missing key reads as 0, so an incomplete rectangle gives a zero place or size.
    return QRect(rect[QStringLiteral("x")].toInt(), rect[QStringLiteral("y")].toInt(),
        rect[QStringLiteral("w")].toInt(), rect[QStringLiteral("h")].toInt());
}

std::optional<QJsonObject> window(const QJsonObject& report, const QString& name)
{
    const QJsonArray windows = report[QStringLiteral("windows")].toArray();
    // The outer loop is over keys, so a window named `name` anywhere in the list wins over an
    // earlier one whose class alone matches.
    for (const auto& key : { QStringLiteral("name"), QStringLiteral("class") }) {
        for (const QJsonValue& w : windows) {
            if (w[key].toString() == name)
                return w.toObject();
        }
    }
    return std::nullopt;
}

std::optional<QJsonObject> control(const QJsonObject& window, const QString& nameOrText)
{
    const QJsonArray controls = window[QStringLiteral("controls")].toArray();
    // As in window(): a control whose name matches wins over an earlier one whose text alone
    // matches.
    for (const auto& key : { QStringLiteral("name"), QStringLiteral("text") }) {
        for (const QJsonValue& c : controls) {
            if (c[key].toString() == nameOrText)
                return c.toObject();
        }
    }
    return std::nullopt;
}

QStringList texts(const QJsonObject& window, const QString& kind)
{
    QStringList result;
    for (const QJsonValue& c : window[QStringLiteral("controls")].toArray()) {
        if (c[QStringLiteral("kind")].toString() == kind)
            result << c[QStringLiteral("text")].toString();
    }
    return result;
}

} // namespace quillet::test::ScreenDriver

/*
 * Builds JSON descriptions of what is on screen: visibleWindowsReport walks the visible top-level
 * widgets and gives, for each, either its menu entries or its visible controls, while trayReport
 * describes the notification icon. Every rectangle is an object with x, y, w and h, and controls
 * and menu entries share the keys name, kind, text and enabled.
 */
#include "shell/WindowReport.h"

#include "shell/TrayIcon.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QToolTip>
#include <QTreeWidget>
#include <QWidget>

namespace quillet {
namespace {

QJsonObject rect(const QRect& r)
{
    return QJsonObject { { QStringLiteral("x"), r.x() }, { QStringLiteral("y"), r.y() },
        { QStringLiteral("w"), r.width() }, { QStringLiteral("h"), r.height() } };
}

QRect screenRect(const QWidget* widget)
{
    // Maps the widget's top-left corner to global coordinates, so the rectangle is in screen
    // pixels however deeply the widget is nested.
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

QJsonObject control(const QWidget* widget, const QString& kind, const QString& text)
{
    QJsonObject entry = rect(screenRect(widget));
    entry[QStringLiteral("name")] = widget->objectName();
    entry[QStringLiteral("kind")] = kind;
    entry[QStringLiteral("text")] = text;
    entry[QStringLiteral("enabled")] = widget->isEnabled();
    return entry;
}

QJsonArray controlsOf(const QWidget* window)
{
    QJsonArray controls;
    // findChildren searches the whole tree below the window, so nested controls are found too.
    for (const QWidget* child : window->findChildren<QWidget*>()) {
        // Skips hidden controls and any that sit in another top-level window parented under this
        // one; that window is reported on its own when visible.
        if (!child->isVisible() || child->window() != window)
            continue;
        if (const auto* button = qobject_cast<const QAbstractButton*>(child))
            controls.append(control(child, QStringLiteral("button"), button->text()));
        else if (const auto* label = qobject_cast<const QLabel*>(child))
            controls.append(control(child, QStringLiteral("label"), label->text()));
        else if (const auto* frame = qobject_cast<const QGroupBox*>(child))
            controls.append(control(child, QStringLiteral("frame"), frame->title()));
        else if (const auto* box = qobject_cast<const QLineEdit*>(child)) {
            // A password box never tells its text.
            const bool hidden = box->echoMode() != QLineEdit::Normal;
            QJsonObject entry = control(child, QStringLiteral("textbox"), hidden ? QString() : box->text());
            // The length is reported even when the text itself is withheld.
            entry[QStringLiteral("length")] = static_cast<int>(box->text().size());
            entry[QStringLiteral("focus")] = box->hasFocus();
            controls.append(entry);
        } else if (const auto* list = qobject_cast<const QTreeWidget*>(child)) {
            // A list of lines: each line's texts, in the order shown.
            QJsonObject entry = control(child, QStringLiteral("list"), QString());
            QJsonArray lines;
            // Only top-level lines are read; each becomes an array with one text per column.
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                QJsonArray texts;
                for (int c = 0; c < list->columnCount(); ++c)
                    texts.append(list->topLevelItem(i)->text(c));
                lines.append(texts);
            }
            entry[QStringLiteral("lines")] = lines;
            controls.append(entry);
        }
    }
    return controls;
}

QJsonArray menuEntries(const QMenu* menu)
{
    QJsonArray entries;
    for (QAction* action : menu->actions()) {
        if (!action->isVisible())
            continue;
        // actionGeometry is in the menu's own coordinates; its corner is mapped to the screen and
        // its size kept.
        QJsonObject entry = rect(
            QRect(menu->mapToGlobal(menu->actionGeometry(action).topLeft()), menu->actionGeometry(action).size()));
        entry[QStringLiteral("name")] = action->objectName();
        entry[QStringLiteral("kind")] = action->isSeparator() ? QStringLiteral("separator") : QStringLiteral("entry");
        entry[QStringLiteral("text")] = action->text();
        entry[QStringLiteral("enabled")] = action->isEnabled();
        entries.append(entry);
    }
    return entries;
}

} // namespace

QJsonArray visibleWindowsReport()
{
    QJsonArray windows;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        // frameGeometry includes the window frame, unlike the control rectangles, which cover only
        // the widget.
        QJsonObject entry = rect(window->frameGeometry());
        entry[QStringLiteral("name")] = window->objectName();
        entry[QStringLiteral("class")] = QString::fromLatin1(window->metaObject()->className());
        entry[QStringLiteral("title")] = window->windowTitle();
        entry[QStringLiteral("modal")] = window->isModal();
        // A pop-up menu lists its actions, since its entries are actions rather than child
        // widgets.
        if (const auto* menu = qobject_cast<const QMenu*>(window))
            entry[QStringLiteral("controls")] = menuEntries(menu);
        else
            entry[QStringLiteral("controls")] = controlsOf(window);
        windows.append(entry);
    }
    return windows;
}

QJsonObject trayReport(const TrayIcon* tray)
{
    QJsonObject report;
    // A null tray gives not shown, an empty tip and message, and a zero-sized rectangle at the
    // origin; a tray without an icon still reports its last message.
    const QSystemTrayIcon* icon = tray ? tray->icon() : nullptr;
    report[QStringLiteral("shown")] = icon && icon->isVisible();
    report[QStringLiteral("tip")] = icon ? icon->toolTip() : QString();
    report[QStringLiteral("place")] = rect(icon ? icon->geometry() : QRect());
    // The on-screen tip is read from QToolTip, so it is whatever tooltip is showing now, not only
    // the icon's.
    report[QStringLiteral("tipOnScreen")] = QToolTip::isVisible() ? QToolTip::text() : QString();
    report[QStringLiteral("message")] = tray ? tray->lastMessage() : QString();
    return report;
}

} // namespace quillet

#pragma once
// The icon in the notification area and its menu (object name "mnuOptions").
// Raises signals for the menu entries and the double click; the application
// wires them.
#include <QObject>
#include <QTimer>

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace quillet {

class TrayIcon final : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(QObject* parent = nullptr);
    ~TrayIcon() override;

    QMenu* menu() const { return m_menu; }
    // "Update Items": switched off while a refresh reads rows.
    QAction* updateItemsAction() const { return m_updateItems; }
    QSystemTrayIcon* icon() const { return m_tray; }

    // The icon's tip: the next snipe, or the program's name (an empty text).
    void showTip(const QString& text);

    // A message by the icon for shownMs; it takes the place of the one before.
    // The text is shown as it stands, never as markup.
    void showMessage(const QString& text, bool warning, int shownMs);
    // The text of the last message, empty before the first.
    QString lastMessage() const { return m_lastMessage; }

    // Puts the icon in the notification area; false when there is none. The
    // icon then waits for one to appear (a panel that starts late) and goes
    // there, with iconArrived.
    bool showIcon();
    void removeIcon();
    // True while the icon waits for a notification area.
    bool waitingForHost() const { return m_hostWatch.isActive(); }

signals:
    void showMainWindowRequested();
    void updateItemsRequested();
    void searchRequested();
    void bidHistoryRequested();
    void exitRequested();
    // A notification area appeared after start and the icon is in it now.
    void iconArrived();

private:
    void lookForHost();

    QSystemTrayIcon* m_tray = nullptr;
    // Looks again for a notification area, less often as time goes by.
    QTimer m_hostWatch;
    QMenu* m_menu = nullptr;
    QAction* m_updateItems = nullptr;
    QString m_lastMessage;
    bool m_messagesReadMarkup = false;
};

} // namespace quillet

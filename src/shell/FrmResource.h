#pragma once
// The hidden resource object: the tray icon and its menu, the four transfer
// instances and the two background timers. Never shown.
#include <QObject>
#include <QTimer>

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace quillet {

class FrmResource final : public QObject {
    Q_OBJECT
public:
    explicit FrmResource(QObject* parent = nullptr);
    ~FrmResource() override;

    QTimer& tmrCheckBids() { return m_tmrCheckBids; }
    QTimer& Timer1() { return m_timer1; }
    QMenu* mnuOptions() const { return m_menu; }
    QAction* mnuGetItemInfo() const { return m_getItemInfo; }
    QSystemTrayIcon* trayIcon() const { return m_tray; }

    // Puts the icon in the notification area; false when there is none.
    bool trayadd();
    void trayremove();
    // The close request: the icon goes away.
    void close();

signals:
    void showWatchRequested();
    void updateItemsRequested();
    void searchRequested();
    void exitRequested();

private:
    QSystemTrayIcon* m_tray = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_getItemInfo = nullptr;
    QTimer m_tmrCheckBids;
    QTimer m_timer1;
};

} // namespace quillet

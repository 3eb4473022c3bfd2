#pragma once
// The hidden resource object: the tray icon and its menu, the four transfer
// instances and the two background timers. Never shown.
#include "retrieval/Inet.h"
#include "retrieval/NetworkSession.h"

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

    NetworkSession& session() { return m_session; }
    // iNet: item pages; Inet1: search results; Inet2: official time; Inet3: version file.
    Inet& iNet() { return m_iNet; }
    Inet& Inet1() { return m_inet1; }
    Inet& Inet2() { return m_inet2; }
    Inet& Inet3() { return m_inet3; }
    // Cancels any transfer in progress, in the order iNet, Inet1, Inet2, Inet3.
    void cancelTransfers();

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
    NetworkSession m_session;
    Inet m_iNet{m_session};
    Inet m_inet1{m_session};
    Inet m_inet2{m_session};
    Inet m_inet3{m_session};
    QSystemTrayIcon* m_tray = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_getItemInfo = nullptr;
    QTimer m_tmrCheckBids;
    QTimer m_timer1;
};

} // namespace quillet

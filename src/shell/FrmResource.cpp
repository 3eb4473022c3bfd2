/*
 * Builds the hidden object that owns the tray icon and its menu, four transfer objects sharing one
 * network session, and two repeating timers started at construction (30 s and 60 s). Menu entries
 * only emit signals, so what they do is decided by whoever connects them. The tray icon is made
 * lazily by trayadd and reuses the one menu; close and the destructor both hide it.
 */
#include "shell/FrmResource.h"

#include <QMenu>
#include <QSystemTrayIcon>

namespace quillet {

FrmResource::FrmResource(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("frmResource"));
    m_iNet.setObjectName(QStringLiteral("iNet"));
    m_inet1.setObjectName(QStringLiteral("Inet1"));
    m_inet2.setObjectName(QStringLiteral("Inet2"));
    m_inet3.setObjectName(QStringLiteral("Inet3"));
    m_tmrCheckBids.setObjectName(QStringLiteral("tmrCheckBids"));
    m_tmrCheckBids.setInterval(30000);
    m_timer1.setObjectName(QStringLiteral("Timer1"));
    m_timer1.setInterval(60000);

    // Made without a parent, so the destructor has to delete it.
    m_menu = new QMenu;
    m_menu->setObjectName(QStringLiteral("mnuOptions"));
    // Each entry gets an object name and forwards triggered to one of this object's signals; the
    // returned action lets "Update Items" be kept for mnuGetItemInfo.
    auto add = [this](const char* name, const QString& text, auto signal) {
        QAction* action = m_menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, signal);
        return action;
    };
    add("mnuShow", QStringLiteral("Watch Auction"), &FrmResource::showWatchRequested);
    m_getItemInfo = add("mnuGetItemInfo", QStringLiteral("Update Items"), &FrmResource::updateItemsRequested);
    m_menu->addSeparator()->setObjectName(QStringLiteral("mnuSep0"));
    add("mnuSearch", QStringLiteral("Ebay Search"), &FrmResource::searchRequested);
    m_menu->addSeparator()->setObjectName(QStringLiteral("mnuSep1"));
    add("mnuExit", QStringLiteral("Exit"), &FrmResource::exitRequested);

    m_tmrCheckBids.start();
    m_timer1.start();
}

FrmResource::~FrmResource()
{
    trayremove();
    delete m_menu;
}

bool FrmResource::trayadd()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    // Icon and activation handler are made once; later calls only show it again, so no second
    // handler is connected.
    if (!m_tray) {
        m_tray = new QSystemTrayIcon(QIcon(QStringLiteral(":/icons/quillet.png")), this);
        m_tray->setObjectName(QStringLiteral("TrayIcon"));
        m_tray->setToolTip(QStringLiteral("Quillet Sniper"));
        m_tray->setContextMenu(m_menu);
        connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            // Only a double click of the primary button shows the window; the
            // secondary button opens the context menu by itself.
            if (reason == QSystemTrayIcon::DoubleClick)
                emit showWatchRequested();
        });
    }
    m_tray->show();
    return true;
}

void FrmResource::cancelTransfers()
{
    for (Inet* inet : {&m_iNet, &m_inet1, &m_inet2, &m_inet3})
        inet->Cancel();
}

void FrmResource::trayremove()
{
    // Before trayadd has made an icon this does nothing.
    if (m_tray)
        m_tray->hide();
}

void FrmResource::close()
{
    trayremove();
    // The timers stop here; transfers in progress are left for cancelTransfers.
    m_tmrCheckBids.stop();
    m_timer1.stop();
}

} // namespace quillet

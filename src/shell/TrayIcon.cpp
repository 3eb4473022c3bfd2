#include "shell/TrayIcon.h"

#include "bidding/NextSnipeText.h"
#include "shell/NotificationMarkup.h"
#include "widgets/AppIcons.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <algorithm>

namespace quillet {
namespace {

// The first look is a second after start; each further one waits a second
// longer, up to half a minute, so a host that never comes costs next to nothing.
constexpr int kFirstLookMs = 1000;
constexpr int kLookStepMs = 1000;
constexpr int kLongestLookMs = 30000;

} // namespace

TrayIcon::TrayIcon(QObject* parent)
    : QObject(parent)
{
    // Named as the hidden window that owns the tray, for scripts that look for it.
    setObjectName(QStringLiteral("frmResource"));
    m_menu = new QMenu;
    m_menu->setObjectName(QStringLiteral("mnuOptions"));
    auto add = [this](const char* name, const QString& text, auto signal) {
        QAction* action = m_menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, signal);
        return action;
    };
    add("mnuShow", tr("Watch Auction"), &TrayIcon::showMainWindowRequested);
    m_updateItems = add("mnuGetItemInfo", tr("Update Items"), &TrayIcon::updateItemsRequested);
    m_menu->addSeparator()->setObjectName(QStringLiteral("mnuSep0"));
    add("mnuSearch", tr("Ebay Search"), &TrayIcon::searchRequested);
    add("mnuBidHistory", tr("Bid History"), &TrayIcon::bidHistoryRequested);
    m_menu->addSeparator()->setObjectName(QStringLiteral("mnuSep1"));
    add("mnuExit", tr("Exit"), &TrayIcon::exitRequested);

    m_tray = new QSystemTrayIcon(AppIcons::application(), this);
    m_tray->setObjectName(QStringLiteral("TrayIcon"));
    m_tray->setToolTip(QString::fromLatin1(kPlainTrayTip));
    m_tray->setContextMenu(m_menu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Only a double click of the primary button shows the window; the
        // secondary button opens the context menu by itself.
        if (reason == QSystemTrayIcon::DoubleClick)
            emit showMainWindowRequested();
    });
    m_hostWatch.setObjectName(QStringLiteral("trayHostWatch"));
    m_hostWatch.setSingleShot(true);
    connect(&m_hostWatch, &QTimer::timeout, this, &TrayIcon::lookForHost);
}

TrayIcon::~TrayIcon()
{
    removeIcon();
    delete m_menu;
}

void TrayIcon::showTip(const QString& text)
{
    const QString tip = text.isEmpty() ? QString::fromLatin1(kPlainTrayTip) : text;
    // The tip is set on every tick: the notification area hears only of a change.
    if (m_tray->toolTip() != tip)
        m_tray->setToolTip(tip);
}

void TrayIcon::showMessage(const QString& text, bool warning, int shownMs)
{
    m_lastMessage = text;
    m_tray->showMessage(QStringLiteral("Quillet Sniper"), trayMessageBody(text, m_messagesReadMarkup),
        warning ? QSystemTrayIcon::Warning : QSystemTrayIcon::Information, shownMs);
}

bool TrayIcon::showIcon()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        if (!m_hostWatch.isActive())
            m_hostWatch.start(kFirstLookMs);
        return false;
    }
    m_hostWatch.stop();
    m_messagesReadMarkup = trayMessagesReadMarkup();
    m_tray->show();
    return true;
}

void TrayIcon::lookForHost()
{
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        showIcon();
        emit iconArrived();
        return;
    }
    m_hostWatch.start(std::min(m_hostWatch.interval() + kLookStepMs, kLongestLookMs));
}

void TrayIcon::removeIcon()
{
    m_hostWatch.stop();
    if (m_tray)
        m_tray->hide();
}

} // namespace quillet

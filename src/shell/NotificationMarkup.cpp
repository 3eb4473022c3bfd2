#include "shell/NotificationMarkup.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QStringList>

namespace quillet {

namespace {

constexpr int kBusTimeoutMs = 1500;

} // namespace

bool trayMessagesReadMarkup()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // Qt's icon goes through the status notifier only when a host is registered.
    QDBusInterface watcher(QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.kde.StatusNotifierWatcher"), bus);
    watcher.setTimeout(kBusTimeoutMs);
    if (!watcher.isValid() || !watcher.property("IsStatusNotifierHostRegistered").toBool())
        return false;
    QDBusInterface notifications(QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"), QStringLiteral("org.freedesktop.Notifications"), bus);
    notifications.setTimeout(kBusTimeoutMs);
    if (!notifications.isValid())
        return false;
    const QDBusReply<QStringList> capabilities = notifications.call(QStringLiteral("GetCapabilities"));
    return capabilities.isValid() && capabilities.value().contains(QStringLiteral("body-markup"));
}

QString trayMessageBody(const QString& text, bool readsMarkup)
{
    return readsMarkup ? text.toHtmlEscaped() : text;
}

} // namespace quillet

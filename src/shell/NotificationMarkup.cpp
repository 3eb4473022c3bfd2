/*
 * Asks the session bus, with blocking calls of bounded length, whether tray message bodies are
 * shown as markup, and escapes message text to match. The first call reads the status notifier
 * watcher's host-registered property. Only a true reply leads to the second call, which asks the
 * notification service for its capabilities.
 */
#include "shell/NotificationMarkup.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QStringList>

namespace quillet {

namespace {

// Each call waits at most 1500 ms, so a full check blocks start-up for at most about three
// seconds.
constexpr int kBusTimeoutMs = 1500;

} // namespace

bool trayMessagesReadMarkup()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // Plain calls with a short bound: no introspection that could hang start-up.
    const auto call = [&bus](const QString& service, const QString& path, const QString& interface,
                          const QString& method, const QVariantList& arguments) {
        QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
        message.setArguments(arguments);
        return bus.call(message, QDBus::Block, kBusTimeoutMs);
    };
    // Qt's icon goes through the status notifier only when a host is registered.
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    const QDBusMessage host
        = call(watcher, QStringLiteral("/StatusNotifierWatcher"), QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"), { watcher, QStringLiteral("IsStatusNotifierHostRegistered") });
    // The property comes back wrapped in a QDBusVariant. An error reply, a reply with no
    // arguments, or a false value all count as no host, which means plain-text balloons.
    if (host.type() != QDBusMessage::ReplyMessage || host.arguments().isEmpty()
        || !host.arguments().constFirst().value<QDBusVariant>().variant().toBool())
        return false;
    const QDBusMessage capabilities
        = call(QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("GetCapabilities"), {});
    // The capability list must contain "body-markup". An error reply or an empty reply gives
    // false.
    return capabilities.type() == QDBusMessage::ReplyMessage && !capabilities.arguments().isEmpty()
        && capabilities.arguments().constFirst().toStringList().contains(QStringLiteral("body-markup"));
}

QString trayMessageBody(const QString& text, bool readsMarkup)
{
    // When markup is read, the text is escaped so that it shows literally; for example "a<b & c"
    // becomes "a&lt;b &amp; c".
    return readsMarkup ? text.toHtmlEscaped() : text;
}

} // namespace quillet

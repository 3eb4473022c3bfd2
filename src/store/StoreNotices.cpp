/*
 * Builds the start-up messages about the settings file from the store's state. One message appears
 * when an unreadable file was moved aside and a new one started, and another when changes cannot
 * be written; each appears only when its condition holds, in that order.
 */
#include "store/StoreNotices.h"

#include "store/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>

namespace quillet {

QStringList storeNotices(const SettingsStore& store)
{
    QStringList notices;
    // Native separators make the path read the way the platform writes it, for example with
    // backslashes on Windows.
    const QString file = QDir::toNativeSeparators(store.path());
    if (!store.keptCopyPath().isEmpty()) {
        notices << QCoreApplication::translate("StoreNotices",
            "The settings file\n%1\ncould not be read, so a new one was started. The old file was moved "
            "aside and kept as\n%2\nThe watch list and settings it held are not in the new file.")
                       .arg(file, QDir::toNativeSeparators(store.keptCopyPath()));
    }
    if (!store.canSaveChanges()) {
        notices << QCoreApplication::translate("StoreNotices",
            "Changes cannot be saved: the settings file\n%1\ncannot be written (%2).\nItems you add and "
            "settings you change in this run are lost when the program ends. Make the file and its folder "
            "writable, then start the program again.")
                       .arg(file, store.cannotSaveReason());
    }
    return notices;
}

} // namespace quillet

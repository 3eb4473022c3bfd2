/*
 * Saves and loads the recovery copy as a JSON object holding a format name, a version, the row
 * count and one object per row that maps each stored value name to its text. write puts the bytes
 * in a fresh temporary file, syncs it, renames it over the target and then syncs the folder. read
 * accepts the file only when every check passes; otherwise it reports the file unreadable with a
 * reason.
 */
#include "watchlist/RecoveryCopy.h"

#include "watchlist/ItemStoreMirror.h"
#include "watchlist/WatchRow.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet::RecoveryCopy {

namespace {

const QString kFormat = QStringLiteral("quillet-sniper unsaved watch list");
constexpr int kVersion = 1;
// Far above any list: a bigger file is not ours.
constexpr qint64 kMaxBytes = 256LL * 1024 * 1024;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    // Loops because write may take only part of the bytes. An interrupted call is retried, and a
    // call that writes nothing ends the loop as a failure so it cannot spin.
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= n;
    }
    return true;
}

void syncFolder(const QString& folder)
{
    // Syncing the folder makes the rename itself durable; a failure here is not reported, since
    // the file is already in place.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

QString pathBeside(const QString& storePath)
{
    return storePath + QStringLiteral(".unsaved-list");
}

bool write(const QString& path, const QList<WatchRow>& rows, QString* reason)
{
    QJsonArray list;
    const auto& names = ItemStoreMirror::valueNames();
    for (const WatchRow& row : rows) {
        const ItemStoreMirror::StoredValues values = ItemStoreMirror::storedValuesOf(row);
        QJsonObject stored;
        for (size_t i = 0; i < names.size(); ++i)
            stored.insert(names[i], values[i]);
        list.append(stored);
    }
    const QJsonObject whole { { QStringLiteral("format"), kFormat }, { QStringLiteral("version"), kVersion },
        { QStringLiteral("count"), static_cast<int>(rows.size()) }, { QStringLiteral("rows"), list } };
    const QByteArray bytes = QJsonDocument(whole).toJson(QJsonDocument::Indented);

    // A new file of our own (mkstemp makes it 0600) beside the target, then renamed over it.
    QByteArray temporary = QFile::encodeName(path) + ".XXXXXX";
    // mkstemp replaces the XXXXXX with a unique name and creates the file exclusively, so no
    // existing file is overwritten.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        if (reason)
            *reason = systemError(errno);
        return false;
    }
    ::fchmod(fd, 0600);
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
    // A failing close also counts as a failure, but the first error number recorded is the one
    // kept.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        ok = false;
        error = errno;
    }
    // On any failure the temporary file is removed and the target is left as it was; EIO is
    // reported when the recorded error number is 0.
    if (!ok) {
        ::unlink(temporary.constData());
        if (reason)
            *reason = systemError(error != 0 ? error : EIO);
        return false;
    }
    syncFolder(QFileInfo(path).absolutePath());
    return true;
}

Contents read(const QString& path, const QLocale& locale)
{
    Contents contents;
    QFile file(path);
    if (!file.exists())
        return contents;
    // From here every early return reports Unreadable; only a file that does not exist reads as
    // Missing.
    contents.kind = Contents::Kind::Unreadable;
    if (!file.open(QIODevice::ReadOnly)) {
        contents.reason = file.errorString();
        return contents;
    }
    if (file.size() > kMaxBytes) {
        contents.reason = QStringLiteral("it is far too large");
        return contents;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    const QJsonObject whole = document.object();
    if (parseError.error != QJsonParseError::NoError || !document.isObject()
        || whole.value(QStringLiteral("format")).toString() != kFormat
        || whole.value(QStringLiteral("version")).toInt() != kVersion) {
        contents.reason = QStringLiteral("it is not a whole copy of a watch list");
        return contents;
    }
    const QJsonValue rowsValue = whole.value(QStringLiteral("rows"));
    const QJsonArray list = rowsValue.toArray();
    // toInteger(-1) makes a missing or non-integer count -1, which no array size matches, so a
    // count that disagrees with the rows rejects the copy.
    if (!rowsValue.isArray() || whole.value(QStringLiteral("count")).toInteger(-1) != list.size()) {
        contents.reason = QStringLiteral("its rows are not all there");
        return contents;
    }
    const auto& names = ItemStoreMirror::valueNames();
    QList<WatchRow> rows;
    rows.reserve(list.size());
    for (const QJsonValue& entry : list) {
        const QJsonObject stored = entry.toObject();
        ItemStoreMirror::StoredValues values;
        for (size_t i = 0; i < names.size(); ++i) {
            const QJsonValue value = stored.value(names[i]);
            // One row that is not an object or lacks a string value rejects the whole copy; no
            // partial list is returned.
            if (!entry.isObject() || !value.isString()) {
                contents.reason = QStringLiteral("a row in it is damaged");
                return contents;
            }
            values[i] = value.toString();
        }
        rows.append(ItemStoreMirror::rowFromStored(values, locale));
    }
    contents.kind = Contents::Kind::Rows;
    contents.rows = std::move(rows);
    return contents;
}

} // namespace quillet::RecoveryCopy

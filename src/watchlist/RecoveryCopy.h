#pragma once
// A copy of the watch list kept beside the store when the store would not take
// it at the end of a run, so that the next start can offer it back. A small
// JSON file, mode 0600, replaced atomically: a crash leaves the old copy or the
// new one, never a part.
#include <QList>
#include <QLocale>
#include <QString>

namespace quillet {

struct WatchRow;

namespace RecoveryCopy {

// The copy of the store at storePath.
QString pathBeside(const QString& storePath);

// Writes the rows' stored values (the cells a save keeps). False, with the
// reason in words, when it could not; an older copy is then left as it was.
bool write(const QString& path, const QList<WatchRow>& rows, QString* reason = nullptr);

struct Contents {
    enum class Kind {
        Missing, // no copy
        Unreadable, // not a whole copy: cut short, damaged or something else
        Rows,
    };
    Kind kind = Kind::Missing;
    QList<WatchRow> rows; // as a load makes them
    QString reason; // why it is unreadable
};
// Reads a copy; it is never changed or removed here.
Contents read(const QString& path, const QLocale& locale = QLocale());

} // namespace RecoveryCopy
} // namespace quillet

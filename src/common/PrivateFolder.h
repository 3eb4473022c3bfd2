#pragma once
// A folder only this user can enter: where files go that another local user
// must not be able to plant, read or remove (the single-instance lock and
// channel).
#include <QString>

namespace quillet {

// True when path is a real folder (not a link) owned by ownerId that no group
// or other user can enter or write; otherwise false with the reason in *why.
bool isPrivateFolder(const QString& path, uint ownerId, QString* why = nullptr);

struct PrivateFolder {
    QString path;
    QString problem; // empty when the folder can be used
};

// Makes path (and missing parents) with mode 0700 when it is missing, then
// checks it. A folder of ownerId that is only readable by others is closed to
// them; one owned by another user, or writable by others, is refused.
PrivateFolder preparePrivateFolder(const QString& path, uint ownerId);

} // namespace quillet

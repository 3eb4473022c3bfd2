#pragma once
// Who is at the other end of a local socket, as the kernel tells it.
#include <QtGlobal>
#include <optional>

namespace quillet {

// The user id of the process at the other end of a connected local
// (Unix domain) socket; nothing when it cannot be told.
std::optional<uint> peerUserId(qintptr socketDescriptor);

// True when the other end runs as the user of this process.
bool peerIsThisUser(qintptr socketDescriptor);

} // namespace quillet

/*
 * Asks the kernel through SO_PEERCRED for the user id of the process at the other end of a local
 * socket and compares it with this process's real user id.
 */
#include "common/PeerUser.h"

#include <sys/socket.h>
#include <unistd.h>

namespace quillet {

std::optional<uint> peerUserId(qintptr socketDescriptor)
{
    ucred credentials {};
    socklen_t length = sizeof credentials;
    // A negative descriptor, a failed call or an unexpected length gives nothing.
    if (socketDescriptor < 0
        || ::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
        || length != sizeof credentials)
        return std::nullopt;
    return static_cast<uint>(credentials.uid);
}

bool peerIsThisUser(qintptr socketDescriptor)
{
    // Nothing never equals a user id, so an unreadable peer counts as another user.
    return peerUserId(socketDescriptor) == static_cast<uint>(::getuid());
}

} // namespace quillet

#include "shell/SingleInstance.h"

#include "common/AppPaths.h"

#include <unistd.h>

namespace quillet {

SingleInstance::SingleInstance()
{
    const QString path =
        AppPaths::runtimeDir() + QStringLiteral("/quillet-sniper-%1.lock").arg(static_cast<qulonglong>(::getuid()));
    m_lock = std::make_unique<QLockFile>(path);
    // A lock left by a copy that died is stale as soon as its process is gone.
    m_lock->setStaleLockTime(0);
    m_owned = m_lock->tryLock(0);
}

} // namespace quillet

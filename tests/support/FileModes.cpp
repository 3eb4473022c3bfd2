/*
 * Uses the raw capget and capset syscalls to take CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH out of
 * the calling thread's effective set for as long as a FileModesHonoured lives, and puts back the
 * saved first capability word in its destructor. Only the first word is read or changed, since
 * both bits lie in it. dropFileModeOverridesForChild instead removes both from the bounding set,
 * for a child process before it starts its program.
 */
#include "FileModes.h"

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace quillet::test {
namespace {

constexpr unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

bool capabilities(__user_cap_data_struct (&data)[_LINUX_CAPABILITY_U32S_3], bool set)
{
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    return ::syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

} // namespace

FileModesHonoured::FileModesHonoured()
{
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] {};
    // Nothing is changed when capget fails or when neither override is effective, so m_changed
    // stays false and the destructor does nothing.
    if (!capabilities(data, false) || (data[0].effective & kOverrides) == 0)
        return;
    m_savedEffective = data[0].effective;
    data[0].effective &= ~kOverrides;
    // m_changed is set only when capset succeeded, so a failed drop is never "restored".
    m_changed = capabilities(data, true);
}

FileModesHonoured::~FileModesHonoured()
{
    if (!m_changed)
        return;
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] {};
    if (capabilities(data, false)) {
        data[0].effective = m_savedEffective;
        capabilities(data, true);
    }
}

void dropFileModeOverridesForChild()
{
    // Without the right to drop them (not root) there is nothing to drop.
    ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
    ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
}

} // namespace quillet::test

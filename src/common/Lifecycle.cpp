/*
 * A process-wide plain bool, not synchronised; only resetForTests clears it again.
 */
#include "common/Lifecycle.h"

namespace quillet::Lifecycle {
namespace {
bool g_ending = false;
}

void beginEnding()
{
    g_ending = true;
}
bool ending()
{
    return g_ending;
}
void resetForTests()
{
    g_ending = false;
}

} // namespace quillet::Lifecycle

#include "FaultPlan.h"

namespace quillet::sitesim {

void FaultPlan::add(Fault fault)
{
    if (fault.remaining > 0)
        faults_.push_back(std::move(fault));
}

std::optional<Fault> FaultPlan::take(const QString& target)
{
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        if (!target.startsWith(it->match))
            continue;
        Fault f = *it;
        if (--it->remaining <= 0)
            faults_.erase(it);
        return f;
    }
    return std::nullopt;
}

const char* faultModeName(FaultMode mode)
{
    return mode == FaultMode::Hang ? "hang" : "reset";
}

} // namespace quillet::sitesim

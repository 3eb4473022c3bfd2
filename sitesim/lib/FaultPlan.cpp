/*
 * Keeps planned faults in the order added. take scans them in that order and returns a copy of the
 * first whose prefix, method and body text all match, removing the fault once its uses reach zero.
 */
#include "FaultPlan.h"

namespace quillet::sitesim {

void FaultPlan::add(Fault fault)
{
    // Faults with no uses left are never stored.
    if (fault.remaining > 0)
        faults_.push_back(std::move(fault));
}

std::optional<Fault> FaultPlan::take(const QString& target, const QString& method, const QString& body)
{
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        if (!target.startsWith(it->match))
            continue;
        if (!it->method.isEmpty() && it->method.compare(method, Qt::CaseInsensitive) != 0)
            continue;
        if (!it->body.isEmpty() && !body.contains(it->body))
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
    switch (mode) {
    case FaultMode::Hang:
        return "hang";
    case FaultMode::Hold:
        return "hold";
    case FaultMode::Unrecorded:
        return "unrecorded";
    case FaultMode::Reset:
        break;
    }
    return "reset";
}

} // namespace quillet::sitesim

#pragma once
// Faults planned for the next requests whose target starts with a given text.
#include <QString>

#include <optional>
#include <vector>

namespace quillet::sitesim {

enum class FaultMode { Hang, Reset };

struct Fault {
    QString match; // prefix of path + query, e.g. "/ws/eBayISAPI.dll?EbayTime"
    FaultMode mode = FaultMode::Hang;
    int remaining = 1;
    qint64 hangMs = 0;
};

class FaultPlan final {
public:
    void add(Fault fault);
    void clear() { faults_.clear(); }
    // Takes one use of the first fault matching the target, if any.
    std::optional<Fault> take(const QString& target);
    const std::vector<Fault>& pending() const { return faults_; }

private:
    std::vector<Fault> faults_;
};

const char* faultModeName(FaultMode mode);

} // namespace quillet::sitesim

#pragma once
// Faults planned for the next requests whose target starts with a given text.
#include <QString>

#include <optional>
#include <vector>

namespace quillet::sitesim {

// Hang: holds the request, then does its work. Hold: does the work at once
// (a bid is placed) and holds the answer. Reset: cuts the answer short.
// Unrecorded: a bid confirmation is answered as accepted, but the bid is never
// recorded: it is missing from the auction and its bid history.
enum class FaultMode { Hang, Reset, Hold, Unrecorded };

struct Fault {
    QString match; // prefix of path + query, e.g. "/ws/eBayISAPI.dll?EbayTime"
    FaultMode mode = FaultMode::Hang;
    int remaining = 1;
    qint64 hangMs = 0;
    QString method = {}; // empty: any
    QString body = {}; // text the request body holds; empty: any
};

class FaultPlan final {
public:
    void add(Fault fault);
    void clear() { faults_.clear(); }
    // Takes one use of the first fault matching the request, if any.
    std::optional<Fault> take(const QString& target, const QString& method = {}, const QString& body = {});
    const std::vector<Fault>& pending() const { return faults_; }

private:
    std::vector<Fault> faults_;
};

const char* faultModeName(FaultMode mode);

} // namespace quillet::sitesim

// Fuzzes the bid history page reader: bytes as a Windows-1252 page. Each check
// states a property that holds for every input.
#include "common/Windows1252.h"
#include "site/BidHistoryPage.h"

#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Prints the file, line and failed condition, then aborts so the fuzzer records the input as a
// crash. The do/while(false) wrapper makes it a single statement, safe under an unbraced if.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);                         \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

using namespace quillet;

void checkAmount(const QString& text)
{
    // Any amount the reader accepts must lie between 0 and 100,000,000,000 cents; text it rejects
    // (no value) is not checked.
    const std::optional<qint64> cents = readSiteAmount(text);
    if (cents)
        FUZZ_CHECK(*cents >= 0 && *cents <= 100'000'000'000);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text
        = decodeWindows1252(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    checkAmount(text);
    const BidHistory history = readBidHistoryPage(text);
    // Bids may come only from a page recognised as a bid history page.
    FUZZ_CHECK(history.isBidHistoryPage || history.bids.isEmpty());
    FUZZ_CHECK(history.bids.size() <= kMaxSiteBids);
    for (const SiteBid& bid : history.bids) {
        FUZZ_CHECK(!bid.bidder.isEmpty());
        // A parsed amount always comes with non-empty text, and a bid with empty amount text never
        // has cents.
        FUZZ_CHECK(bid.amountCents.has_value() != bid.amountText.isEmpty());
        if (bid.amountCents)
            FUZZ_CHECK(readSiteAmount(bid.amountText) == bid.amountCents);
    }
    // Pure: the same page reads the same.
    const BidHistory again = readBidHistoryPage(text);
    // Only the bids and the ended flag are compared between the two reads.
    FUZZ_CHECK(again.bids == history.bids && again.ended == history.ended);
    return 0;
}

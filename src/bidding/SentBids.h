#pragma once
// Follows bids to the auction's end. A confirmation whose answer the program
// did not see (a stopped program may have sent it, or the site did not answer
// in time) is read at once; one the site answered is read after the end. Reads
// the item page (and the bid history, where the site has one) and journals and
// tells what the site shows, with the auction's result once it has ended; an
// answer that cannot be told yet is looked for again after the auction's end.
// Nothing is ever sent from here.
#include "bidding/BidOutcome.h"
#include "bidding/SentBidVerdict.h"
#include "common/Clock.h"
#include "site/BidHistoryPage.h"

#include <QHash>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class QNetworkReply;

namespace quillet {

class NetworkSession;

class SentBids final : public QObject {
    Q_OBJECT
public:
    // After the end, the site is given this long to show the auction ended.
    static constexpr qint64 kAfterEndMs = 5'000;
    static constexpr qint64 kRetryMs = 30'000;
    // Reads of a page that still tells nothing after the end; then the next start tries again.
    static constexpr int kTries = 6;
    static constexpr int kReadBoundMs = 20'000;
    // Reads of the item page after the end of an auction whose bid the site answered,
    // while the site still shows it running: kAfterEndMs after the end, then twice as
    // long each time. Then the result is journaled as unknown.
    static constexpr int kResultTries = 4;

    struct Hooks {
        NetworkSession* session = nullptr;
        std::function<QString(const QString& item)> itemPageUrl;
        // Empty text, or an empty function: the site has no bid history page.
        std::function<QString(const QString& item)> bidHistoryUrl;
        std::function<QString()> userName;
        std::function<QDateTime()> siteNow;
        std::function<std::optional<QDateTime>(const QString& item)> rowEnd;
        // Journals and tells the line.
        std::function<void(const BidRecord&)> record;
        const Clock* clock = nullptr;
    };

    explicit SentBids(Hooks hooks, QObject* parent = nullptr);
    ~SentBids() override;

    // The run's last journal line: a "sending" line or an answer not seen (read now),
    // or a bid the site answered (read after the auction's end).
    void follow(const BidRecord& last);
    // A run line whose bid the site took: its result is read after the end.
    static bool awaitsResult(const BidRecord& last);
    int count() const { return static_cast<int>(m_followed.size()); }

private:
    struct Followed {
        BidRecord last;
        SentRecord sent = SentRecord::Unanswered;
        int tries = 0;
        bool answered = false; // the site answered the bid: only its result is left to read
        std::optional<ItemPageFields> item;
        std::optional<BidHistory> history;
        std::optional<QDateTime> end;
        std::unique_ptr<QTimer> timer;
    };

    void check(const QString& run);
    void itemRead(const QString& run, QNetworkReply* reply);
    void decide(const QString& run, std::optional<bool> listed);
    void again(const QString& run, qint64 ms);
    void recordResult(const QString& run);
    AuctionEnd judged(const Followed& followed) const;
    QNetworkReply* get(const QString& url);

    Hooks m_hooks;
    QHash<QString, std::shared_ptr<Followed>> m_followed;
};

} // namespace quillet

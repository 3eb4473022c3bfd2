#pragma once
// Every site request with its site-clock receipt time (control requests are not kept).
#include <QString>

#include <deque>

namespace quillet::sitesim {

struct RequestLogEntry {
    qint64 seq = 0;
    qint64 atMs = 0;
    QString method;
    QString target; // path and query as sent, password values blanked
    QString user; // signed-in user, if any
    int status = 0; // 0 while the request is still being answered
    QString fault; // "hang" or "reset" when a fault was applied
    bool passwordField = false; // a non-empty "pass" came with it (address or form body)
};

class RequestLog final {
public:
    // Oldest entries are dropped beyond this many, so a long demo run stays small.
    static constexpr size_t kMaxEntries = 100000;

    // Gives the entry's sequence number, for finish().
    qint64 add(RequestLogEntry entry);
    // Fills in what is known once the answer is ready.
    void finish(qint64 seq, int status, const QString& user);
    const std::deque<RequestLogEntry>& entries() const { return entries_; }

    // Blanks the value of any "pass" query key, should a client put one in an address.
    static QString redactTarget(const QString& target);

private:
    std::deque<RequestLogEntry> entries_;
    qint64 nextSeq_ = 1;
};

} // namespace quillet::sitesim

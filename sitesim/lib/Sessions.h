#pragma once
// Sign-in sessions, one random token each, carried by the cookie "sid".
#include <QString>

#include <map>
#include <vector>

namespace quillet::sitesim {

struct Session {
    QString token;
    QString user;
    QString formKey; // ties a bid confirmation to the session that reviewed it
    qint64 createdMs = 0;
    bool keepSignedIn = false;
    bool expired = false;
};

enum class SessionState { None, Active, Expired };

class Sessions final {
public:
    static constexpr const char* kCookieName = "sid";

    const Session& create(const QString& user, bool keepSignedIn, qint64 nowMs);
    // None for an absent or unknown token (the site does not know it).
    SessionState state(const QString& token) const;
    const Session* find(const QString& token) const;
    void remove(const QString& token);
    // Marks sessions expired: all of the user's, or all when user is empty. Gives the count.
    int expire(const QString& user);
    std::vector<Session> all() const;

    // The "sid" value from a Cookie header, or empty.
    static QString tokenFromCookieHeader(const std::string& header);

private:
    std::map<QString, Session> byToken_;
};

} // namespace quillet::sitesim

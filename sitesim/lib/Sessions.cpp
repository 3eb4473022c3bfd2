/*
 * Keeps sign-in sessions in a map keyed by token. create makes a random token and form key. state
 * and find look a session up. expire marks sessions without removing them, so an expired token can
 * still be told apart from an unknown one, while remove forgets a token entirely.
 * tokenFromCookieHeader pulls the token from a raw header.
 */
#include "Sessions.h"

#include <QStringList>

#include <random>

namespace quillet::sitesim {

namespace {

QString randomHex(int bytes)
{
    static thread_local std::random_device device;
    QString out;
    for (int i = 0; i < bytes; ++i)
        out += QStringLiteral("%1").arg(device() & 0xFF, 2, 16, QLatin1Char('0'));
    return out;
}

} // namespace

const Session& Sessions::create(const QString& user, bool keepSignedIn, qint64 nowMs)
{
    Session s;
    s.token = randomHex(16);
    s.user = user;
    s.formKey = randomHex(8);
    s.createdMs = nowMs;
    s.keepSignedIn = keepSignedIn;
    // The reference points into the map and stays valid until that token is removed.
    return byToken_.emplace(s.token, s).first->second;
}

SessionState Sessions::state(const QString& token) const
{
    const Session* s = find(token);
    if (!s)
        return SessionState::None;
    return s->expired ? SessionState::Expired : SessionState::Active;
}

const Session* Sessions::find(const QString& token) const
{
    // An empty token never matches any session.
    if (token.isEmpty())
        return nullptr;
    const auto it = byToken_.find(token);
    return it == byToken_.end() ? nullptr : &it->second;
}

void Sessions::remove(const QString& token)
{
    byToken_.erase(token);
}

int Sessions::expire(const QString& user)
{
    int count = 0;
    for (auto& [token, s] : byToken_) {
        // Sessions that are already expired are not counted again, so a second call for the same
        // user gives 0.
        if (s.expired)
            continue;
        if (user.isEmpty() || s.user.compare(user, Qt::CaseInsensitive) == 0) {
            s.expired = true;
            ++count;
        }
    }
    return count;
}

std::vector<Session> Sessions::all() const
{
    std::vector<Session> out;
    for (const auto& [token, s] : byToken_)
        out.push_back(s);
    return out;
}

QString Sessions::tokenFromCookieHeader(const std::string& header)
{
    const QString text = QString::fromLatin1(header.data(), qsizetype(header.size()));
    const QString prefix = QLatin1String(kCookieName) + QLatin1Char('=');
    for (const QString& part : text.split(QLatin1Char(';'))) {
        const QString p = part.trimmed();
        // The prefix must match exactly at the start of a trimmed part, so "xsid=1" is ignored and
        // "sid=abc" gives "abc". The first match wins.
        if (p.startsWith(prefix))
            return p.mid(prefix.size());
    }
    return {};
}

} // namespace quillet::sitesim

/*
 * Keeps every account in one map keyed by the lower-cased name. Lookups ignore letter case and
 * surrounding spaces, while check and users give back the name as it was set.
 */
#include "Accounts.h"

namespace quillet::sitesim {

void Accounts::set(const QString& user, const QString& password)
{
    // A name that differs only in letter case replaces both the stored spelling and the password.
    byLowerName_[user.toLower()] = { user, password };
}

QString Accounts::check(const QString& user, const QString& password) const
{
    const auto it = byLowerName_.find(user.trimmed().toLower());
    if (it == byLowerName_.end() || it->second.second != password)
        return {};
    return it->second.first;
}

bool Accounts::exists(const QString& user) const
{
    return byLowerName_.count(user.trimmed().toLower()) != 0;
}

std::vector<QString> Accounts::users() const
{
    std::vector<QString> out;
    for (const auto& [lower, entry] : byLowerName_)
        out.push_back(entry.first);
    return out;
}

} // namespace quillet::sitesim

#pragma once
// The site's member accounts. Passwords are test data from the seed; they are compared
// here and never logged or shown by the control interface.
#include <QString>

#include <map>
#include <vector>

namespace quillet::sitesim {

class Accounts final {
public:
    void set(const QString& user, const QString& password);
    // The account's user name as registered (letter case of the account), or empty.
    QString check(const QString& user, const QString& password) const;
    bool exists(const QString& user) const;
    std::vector<QString> users() const;

private:
    std::map<QString, std::pair<QString, QString>> byLowerName_; // name as given, password
};

} // namespace quillet::sitesim

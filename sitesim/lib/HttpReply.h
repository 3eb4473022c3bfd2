#pragma once
// Filling httplib responses the way the site answers.
#include <QJsonDocument>
#include <QString>

#include <httplib.h>

namespace quillet::sitesim {

void replyHtml(httplib::Response& res, const QString& page, int status = 200);
void replyText(httplib::Response& res, const QString& text, int status = 200);
void replyJson(httplib::Response& res, const QJsonDocument& json, int status = 200);
void replyJsonError(httplib::Response& res, int status, const QString& message);

// Query or form value, decoded (UTF-8 when valid, else Windows-1252); nothing when absent.
std::optional<QString> paramValue(const httplib::Request& req, const char* key);
// "ViewItem" in "/aw-cgi/eBayISAPI.dll?ViewItem&item=1", else the MfcISAPICommand value.
QString commandOf(const httplib::Request& req);

} // namespace quillet::sitesim

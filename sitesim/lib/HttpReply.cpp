/*
 * Fills httplib responses with a status, bytes and content type, and reads request values. Text
 * replies are encoded to Windows-1252 to match the charset they declare, and JSON goes out
 * indented.
 */
#include "HttpReply.h"

#include "Windows1252Text.h"

#include <QJsonObject>

namespace quillet::sitesim {

void replyHtml(httplib::Response& res, const QString& page, int status)
{
    res.status = status;
    const QByteArray bytes = toWindows1252(page);
    res.set_content(bytes.constData(), size_t(bytes.size()), "text/html; charset=windows-1252");
}

void replyText(httplib::Response& res, const QString& text, int status)
{
    res.status = status;
    const QByteArray bytes = toWindows1252(text);
    res.set_content(bytes.constData(), size_t(bytes.size()), "text/plain; charset=windows-1252");
}

void replyJson(httplib::Response& res, const QJsonDocument& json, int status)
{
    res.status = status;
    const QByteArray bytes = json.toJson(QJsonDocument::Indented);
    res.set_content(bytes.constData(), size_t(bytes.size()), "application/json");
}

void replyJsonError(httplib::Response& res, int status, const QString& message)
{
    replyJson(res, QJsonDocument(QJsonObject { { QStringLiteral("error"), message } }), status);
}

std::optional<QString> paramValue(const httplib::Request& req, const char* key)
{
    if (!req.has_param(key))
        return std::nullopt;
    // An absent key gives nothing, so a present but empty value stays distinguishable as an empty
    // string.
    return decodeQueryValue(req.get_param_value(key));
}

QString commandOf(const httplib::Request& req)
{
    const std::string& target = req.target;
    // "/aw-cgi/eBayISAPI.dll?ViewItem&item=1" yields "ViewItem", because the text between '?' and
    // the first '&' counts as the command only when it holds no '='.
    // "?MfcISAPICommand=MakeBid&item=1" fails that test and falls through to the named parameter.
    const size_t q = target.find('?');
    if (q != std::string::npos) {
        const size_t end = target.find('&', q + 1);
        const std::string first = target.substr(q + 1, end == std::string::npos ? std::string::npos : end - q - 1);
        if (!first.empty() && first.find('=') == std::string::npos)
            return QString::fromLatin1(first.data(), qsizetype(first.size()));
    }
    return paramValue(req, "MfcISAPICommand").value_or(QString());
}

} // namespace quillet::sitesim

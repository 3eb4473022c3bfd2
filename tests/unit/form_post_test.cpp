// Which forms read from a page the browser may post itself: a plain
// urlencoded POST to the page's own site, sent as the page's submit() would
// send it; every other form is left to the page.
#include "browser/FormPost.h"

#include <gtest/gtest.h>

using namespace quillet;

namespace {

const QUrl kPage(QStringLiteral("http://bid.example.com:8080/ws/eBayISAPI.dll?MfcISAPICommand=MakeBid&item=1"));

// What the page's script reads of the classic confirmation form.
QVariantMap plainForm()
{
    return { { QStringLiteral("method"), QStringLiteral("post") },
        { QStringLiteral("action"), QStringLiteral("http://bid.example.com:8080/ws/eBayISAPI.dll") },
        { QStringLiteral("enctype"), QStringLiteral("application/x-www-form-urlencoded") },
        { QStringLiteral("target"), QString() }, { QStringLiteral("acceptCharset"), QString() },
        { QStringLiteral("charset"), QStringLiteral("windows-1252") }, { QStringLiteral("plainFields"), true },
        { QStringLiteral("asciiFields"), true }, { QStringLiteral("lineBreaks"), false },
        { QStringLiteral("body"), QStringLiteral("MfcISAPICommand=MakeBid&mode=1&item=1&maxbid=40.00&key=a%2Bb") } };
}

TEST(FormPost, APlainFormToThePagesOwnSiteGoesAsItWasRead)
{
    const std::optional<FormPost> post = plainFormPost(plainForm(), kPage);
    ASSERT_TRUE(post.has_value());
    EXPECT_EQ(post->action, QUrl(QStringLiteral("http://bid.example.com:8080/ws/eBayISAPI.dll")));
    EXPECT_EQ(post->body, QByteArray("MfcISAPICommand=MakeBid&mode=1&item=1&maxbid=40.00&key=a%2Bb"));
    EXPECT_EQ(post->page, kPage);

    // A host told in capitals is the same site; so is the port a scheme implies.
    QVariantMap upper = plainForm();
    upper[QStringLiteral("action")] = QStringLiteral("http://BID.example.com:8080/confirm");
    EXPECT_TRUE(plainFormPost(upper, kPage).has_value());
    QVariantMap implied = plainForm();
    implied[QStringLiteral("action")] = QStringLiteral("https://bid.example.com:443/confirm");
    EXPECT_TRUE(plainFormPost(implied, QUrl(QStringLiteral("https://bid.example.com/review"))).has_value());
    // Text beyond ASCII is sent as UTF-8 by both ways only on a UTF-8 page.
    QVariantMap utf8 = plainForm();
    utf8[QStringLiteral("asciiFields")] = false;
    utf8[QStringLiteral("charset")] = QStringLiteral("UTF-8");
    EXPECT_TRUE(plainFormPost(utf8, kPage).has_value());
    for (const char* target : { "_self", "_top", "_PARENT" }) {
        QVariantMap form = plainForm();
        form[QStringLiteral("target")] = QString::fromLatin1(target);
        EXPECT_TRUE(plainFormPost(form, kPage).has_value()) << target;
    }
}

TEST(FormPost, EveryOtherFormIsLeftToThePage)
{
    const struct {
        const char* why;
        const char* key;
        QVariant value;
    } cases[] = {
        { "a GET form", "method", QStringLiteral("get") },
        { "a dialog form", "method", QStringLiteral("dialog") },
        { "multipart", "enctype", QStringLiteral("multipart/form-data") },
        { "plain text", "enctype", QStringLiteral("text/plain") },
        { "another host", "action", QStringLiteral("http://evil.example.net:8080/ws/eBayISAPI.dll") },
        { "a sibling host", "action", QStringLiteral("http://example.com:8080/ws/eBayISAPI.dll") },
        { "another port", "action", QStringLiteral("http://bid.example.com:8081/ws/eBayISAPI.dll") },
        { "another scheme", "action", QStringLiteral("https://bid.example.com:8080/ws/eBayISAPI.dll") },
        { "a script address", "action", QStringLiteral("javascript:alert(1)") },
        { "a data address", "action", QStringLiteral("data:text/html,<p>bid</p>") },
        { "a file address", "action", QStringLiteral("file:///etc/passwd") },
        { "a relative address", "action", QStringLiteral("/ws/eBayISAPI.dll") },
        { "credentials in the address", "action", QStringLiteral("http://u:p@bid.example.com:8080/x") },
        { "no address", "action", QString() },
        { "a named frame", "target", QStringLiteral("bidframe") },
        { "a new window", "target", QStringLiteral("_blank") },
        { "a file field", "plainFields", false },
        { "line breaks", "lineBreaks", true },
        { "non-ASCII text on a windows-1252 page", "asciiFields", false },
        { "a body URLSearchParams never writes", "body", QStringLiteral("a=1\r\nX-Injected: yes") },
        { "a body with blanks", "body", QStringLiteral("a=1 2") },
        { "no body read", "plainFields", QVariant() },
    };
    for (const auto& c : cases) {
        QVariantMap form = plainForm();
        form[QString::fromLatin1(c.key)] = c.value;
        EXPECT_FALSE(plainFormPost(form, kPage).has_value()) << c.why;
    }

    // Text beyond ASCII on a UTF-8 page whose form asks for another encoding.
    QVariantMap charset = plainForm();
    charset[QStringLiteral("asciiFields")] = false;
    charset[QStringLiteral("charset")] = QStringLiteral("UTF-8");
    charset[QStringLiteral("acceptCharset")] = QStringLiteral("ISO-8859-1");
    EXPECT_FALSE(plainFormPost(charset, kPage).has_value());

    // Nothing read (no form, no marker), or a page that is not a web page.
    EXPECT_FALSE(plainFormPost({}, kPage).has_value());
    EXPECT_FALSE(plainFormPost(plainForm(), QUrl(QStringLiteral("about:blank"))).has_value());
    EXPECT_FALSE(plainFormPost(plainForm(), QUrl()).has_value());
}

} // namespace

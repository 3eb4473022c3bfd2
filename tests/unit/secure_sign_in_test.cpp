// Where the password may be typed: a page served over https whose sign-in
// form sends to an https address, with plain http allowed only on the machine
// itself. The form's action is resolved as a browser resolves it.
#include "bidding/SecureSignIn.h"

#include <QUrl>
#include <gtest/gtest.h>

using namespace quillet;

TEST(SecureSignIn, PageAndFormTargetMustBothBeSecure)
{
    // One row: the page address, the raw action attribute and the verdict expected for the pair.
    const struct {
        const char* page;
        const char* action;
        SignInSafety expected;
    } cases[] = {
        { "https://signin.example.com/ws/eBayISAPI.dll?SignIn", "https://signin.example.com/ws/eBayISAPI.dll",
            SignInSafety::Secure },
        { "https://signin.example.com/ws/eBayISAPI.dll?SignIn", "/ws/eBayISAPI.dll?co_partnerId=2",
            SignInSafety::Secure },
        { "https://signin.example.com/a/b", "../c", SignInSafety::Secure },
        { "https://signin.example.com/a/b", "", SignInSafety::Secure },
        { "https://signin.example.com/a/b", "//other.example.com/post", SignInSafety::Secure },
        { "HTTPS://SIGNIN.EXAMPLE.COM/x", "HTTPS://SIGNIN.EXAMPLE.COM/y", SignInSafety::Secure },
        { "https://signin.example.com/x", "https://10.0.0.5/y", SignInSafety::Secure },
        // Plain http pages, whatever the form says.
        { "http://offer.example.com/ws/eBayISAPI.dll?MakeBid", "https://signin.example.com/ws/eBayISAPI.dll",
            SignInSafety::PageNotSecure },
        { "http://offer.example.com/x", "/ws/eBayISAPI.dll", SignInSafety::PageNotSecure },
        { "HTTP://offer.example.com/x", "", SignInSafety::PageNotSecure },
        { "http://198.51.100.2:8080/x", "", SignInSafety::PageNotSecure },
        { "http://10.0.0.1/x", "", SignInSafety::PageNotSecure },
        { "http://localhost.evil.com/x", "", SignInSafety::PageNotSecure },
        { "http://127.0.0.1.nip.io/x", "", SignInSafety::PageNotSecure },
        { "http://evil-127.0.0.1.example/x", "", SignInSafety::PageNotSecure },
        { "http://128.0.0.1/x", "", SignInSafety::PageNotSecure },
        { "http://[::2]/x", "", SignInSafety::PageNotSecure },
        { "file:///tmp/signin.html", "https://signin.example.com/", SignInSafety::PageNotSecure },
        { "about:blank", "https://signin.example.com/", SignInSafety::PageNotSecure },
        { "", "https://signin.example.com/", SignInSafety::PageNotSecure },
        // A secure page whose form sends in the clear.
        { "https://signin.example.com/x", "http://signin.example.com/post", SignInSafety::TargetNotSecure },
        { "https://signin.example.com/x", "HTTP://signin.example.com/post", SignInSafety::TargetNotSecure },
        { "https://signin.example.com/x", " \thttp://signin.example.com/post\n", SignInSafety::TargetNotSecure },
        { "https://signin.example.com/x", "http://localhost.evil.com/post", SignInSafety::TargetNotSecure },
        { "https://signin.example.com/x", "javascript:send()", SignInSafety::TargetNotSecure },
        { "https://signin.example.com/x", "ftp://signin.example.com/post", SignInSafety::TargetNotSecure },
        { "https://signin.example.com/x", "mailto:a@example.com", SignInSafety::TargetNotSecure },
        // The machine itself: plain http is allowed.
        { "http://127.0.0.1:8080/x", "/post", SignInSafety::Secure },
        { "http://127.5.5.5/x", "", SignInSafety::Secure },
        { "http://[::1]:9000/x", "/post", SignInSafety::Secure },
        { "http://localhost/x", "http://localhost:81/post", SignInSafety::Secure },
        { "http://LOCALHOST/x", "", SignInSafety::Secure },
        { "http://127.0.0.1/x", "http://198.51.100.2/post", SignInSafety::TargetNotSecure },
        { "http://127.0.0.1/x", "//offer.example.com/post", SignInSafety::TargetNotSecure },
        { "http://127.0.0.1/x", "\\\\offer.example.com/post", SignInSafety::TargetNotSecure },
        { "http://127.0.0.1/x", "https://signin.example.com/post", SignInSafety::Secure },
    };
    for (const auto& c : cases) {
        // The table has no case names, so the trace prints the page and action of a failing row.
        SCOPED_TRACE(std::string(c.page) + " -> " + c.action);
        // The action goes in as raw text, so trimming and resolving against the page are
        // judgeSignIn's own work.
        EXPECT_EQ(judgeSignIn(QUrl(QString::fromUtf8(c.page)), QString::fromUtf8(c.action)), c.expected);
    }
}

// formTarget resolves the action against the page, or against the given base when one is named and
// the action is not blank. A blank or empty action means the page's own address, query included.
// ?only=query replaces only the query. Backslashes count as slashes, and a newline inside the
// scheme is dropped, so ht\ntp becomes http.
TEST(SecureSignIn, TheFormTargetIsResolvedAsABrowserDoes)
{
    // An empty base string yields an empty QUrl, which stands for a page that names no base.
    const struct {
        const char* page;
        const char* base;
        const char* action;
        const char* target;
    } cases[] = {
        { "https://s.example.com/a/b?x=1", "", "", "https://s.example.com/a/b?x=1" },
        { "https://s.example.com/a/b?x=1", "", "   ", "https://s.example.com/a/b?x=1" },
        { "https://s.example.com/a/b", "", "c?d=1&e=2", "https://s.example.com/a/c?d=1&e=2" },
        { "https://s.example.com/a/b", "", "/ws/x.dll?y", "https://s.example.com/ws/x.dll?y" },
        { "https://s.example.com/a/b", "", "?only=query", "https://s.example.com/a/b?only=query" },
        { "https://s.example.com/a/b", "", "//t.example.com/p", "https://t.example.com/p" },
        { "https://s.example.com/a/b", "", "\\\\t.example.com\\p", "https://t.example.com/p" },
        { "https://s.example.com/a/b", "", "ht\ntp://t.example.com/p", "http://t.example.com/p" },
        // A base the page names moves relative targets, not the empty one.
        { "https://s.example.com/a/b", "http://t.example.com/base/", "post", "http://t.example.com/base/post" },
        { "https://s.example.com/a/b", "http://t.example.com/base/", "", "https://s.example.com/a/b" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " + " + c.action);
        // Compares string forms, so the expected target can be written as plain text.
        EXPECT_EQ(
            formTarget(QUrl(QString::fromUtf8(c.page)), QString::fromUtf8(c.action), QUrl(QString::fromUtf8(c.base)))
                .toString(),
            QString::fromUtf8(c.target));
    }
    // The base counts in the judgement too.
    EXPECT_EQ(judgeSignIn(QUrl(QStringLiteral("https://s.example.com/a")), QStringLiteral("post"),
                  QUrl(QStringLiteral("http://t.example.com/"))),
        SignInSafety::TargetNotSecure);
}

TEST(SecureSignIn, LoopbackHostsAreTheMachineItselfOnly)
{
    const struct {
        const char* host;
        bool loopback;
    } cases[] = {
        { "127.0.0.1", true },
        { "127.5.5.5", true },
        { "127.255.255.254", true },
        { "::1", true },
        { "[::1]", true },
        { "::ffff:127.0.0.1", true },
        { "localhost", true },
        { "LocalHost", true },
        { "128.0.0.1", false },
        { "126.255.255.255", false },
        { "0.0.0.0", false },
        { "::", false },
        { "198.51.100.2", false },
        { "localhost.evil.com", false },
        { "evil-localhost", false },
        { "127.0.0.1.nip.io", false },
        { "", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(isLoopbackHost(QString::fromUtf8(c.host)), c.loopback);
    }
}

// Each refusal gets its own sentence naming http. Secure gives an empty string, and the target
// argument may be empty when the page itself is refused.
TEST(SecureSignIn, TheRefusalSaysWhyInWords)
{
    EXPECT_EQ(signInRefusalText(SignInSafety::PageNotSecure, QUrl(QStringLiteral("http://offer.example.com/x")), {}),
        QStringLiteral("The site's sign-in page is not secure (http); your password was not sent."));
    EXPECT_EQ(signInRefusalText(SignInSafety::TargetNotSecure, QUrl(QStringLiteral("https://s.example.com/x")),
                  QUrl(QStringLiteral("http://s.example.com/post"))),
        QStringLiteral(
            "The site's sign-in form sends to an address that is not secure (http); your password was not sent."));
    EXPECT_EQ(signInRefusalText(SignInSafety::Secure, QUrl(QStringLiteral("https://s.example.com/x")), {}), QString());
}

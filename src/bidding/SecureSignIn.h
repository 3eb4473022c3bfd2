#pragma once
// Whether the password may be typed into a sign-in form: only on a page served
// over https whose form sends to an https address. Plain http is allowed on
// the machine itself (loopback hosts), where nothing crosses a network.
#include <QString>
#include <QUrl>

namespace quillet {

enum class SignInSafety {
    Secure,
    PageNotSecure, // the page itself came over plain http (or no web scheme)
    TargetNotSecure, // the form sends to an address that is not https
};

// 127.0.0.0/8, ::1 (also IPv4-mapped) and "localhost", in any letter case.
bool isLoopbackHost(const QString& host);

// https anywhere, or http to a loopback host.
bool isSecureAddress(const QUrl& url);

// Where a form posts, as a browser resolves its action attribute: relative to
// the document's base (the page unless the page names another base); an empty
// or missing action posts to the page itself.
QUrl formTarget(const QUrl& page, const QString& action, const QUrl& documentBase = {});

// The page and the form target it posts to, judged by the rule above.
SignInSafety judgeSignIn(const QUrl& page, const QString& formAction, const QUrl& documentBase = {});

// The reason given to the user for a refusal; empty for Secure.
QString signInRefusalText(SignInSafety safety, const QUrl& page, const QUrl& target);

} // namespace quillet

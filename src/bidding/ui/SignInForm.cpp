/*
 * Fills and submits the site's sign-in form in a page, but only after judging that the form posts
 * to a secure address. sendSignInForm reads five facts from the page and judges them. It then
 * either reports a refusal with its text or hands the facts to fill. fill chains page evaluations:
 * user name, password, the keep-signed-in box (unchecked when offered), then the submission. Each
 * write re-checks that the page and form still match the judged facts. Any failed step reports an
 * empty result, which means nothing was sent.
 */
#include "bidding/ui/SignInForm.h"

#include "bidding/SecureSignIn.h"
#include "browser/ui/BrowserPage.h"
#include "site/PageMarkers.h"

#include <QPointer>
#include <QUrl>
#include <memory>

namespace quillet {

namespace {

// The sign-in form as the page's collection of all elements finds it (name,
// then id); its action read through the prototypes, so that a field named
// "action" or "getAttribute" inside the form cannot stand in for it.
QString formFacts()
{
    // The variables are plain vars so the function that wraps this text can read them afterwards;
    // it only works spliced inside such a function. Both uses of %1 receive the same form name.
    return QStringLiteral("var byName = document.getElementsByName(%1);"
                          " var f = byName.length ? byName[0] : document.getElementById(%1);"
                          " var isForm = f instanceof HTMLFormElement;"
                          " var attr = isForm ? Element.prototype.getAttribute.call(f, 'action') : null;"
                          " var resolved = isForm ? Object.getOwnPropertyDescriptor(HTMLFormElement.prototype, "
                          "'action').get.call(f) : '';")
        .arg(scriptLiteral(signInFormFields().form));
}

// [page address, document base, form found, action attribute ('' when none), action as the browser resolves it]
QString formFactsScript()
{
    // sendSignInForm expects exactly this five-item order.
    return QStringLiteral("(function() { %1 return [location.href, document.baseURI, isForm,"
                          " attr === null ? '' : attr, resolved]; })()")
        .arg(formFacts());
}

// Facts read from the page before anything is typed.
struct FormFacts {
    QString page;
    QString base;
    QString action;
    QString resolved;
};

// Runs inner only while the page and its form are the ones judged: a page
// that moved on meanwhile gets nothing (false).
QString whileUnchanged(const FormFacts& facts, const QString& inner)
{
    // All five facts are read again and compared before every write and the submission. If a
    // navigation or a script changed the page, base or action after the judgement, the step
    // returns false instead of typing into another target.
    return QStringLiteral("(function() { %1 if (!isForm || location.href !== %2 || document.baseURI !== %3"
                          " || (attr === null ? '' : attr) !== %4 || resolved !== %5) return false; return %6; })()")
        .arg(formFacts(), scriptLiteral(facts.page), scriptLiteral(facts.base), scriptLiteral(facts.action),
            scriptLiteral(facts.resolved), inner);
}

// An absent answer or any falsy value counts as no.
bool yes(const std::optional<QVariant>& answer)
{
    return answer && answer->toBool();
}

// Every path ends in exactly one call of done, so its caller hears once.
void fill(QPointer<BrowserPage> p, const FormFacts& facts, const QString& userName, const QString& password,
    std::shared_ptr<std::function<void(const SignInFormResult&)>> done)
{
    const SignInFormFields fields = signInFormFields();
    // An empty result tells the caller the form was not sent.
    const auto incomplete = [done] { (*done)(SignInFormResult {}); };
    const auto submit = [p, facts, form = fields.form, done, incomplete] {
        p->evaluate(whileUnchanged(facts, BrowserPage::submitFormScript(form)),
            [done, incomplete](const std::optional<QVariant>& answer) {
                if (!yes(answer))
                    return incomplete();
                (*done)(SignInFormResult { SignInFormResult::Kind::Sent, {} });
            });
    };
    p->evaluate(whileUnchanged(facts, BrowserPage::setValueScript(fields.userName, userName)),
        [p, facts, fields, password, submit, incomplete](const std::optional<QVariant>& user) {
            // The page may have been destroyed while the script ran; the QPointer is then null and
            // nothing more is evaluated.
            if (!yes(user) || !p)
                return incomplete();
            p->evaluate(whileUnchanged(facts, BrowserPage::setValueScript(fields.password, password)),
                [p, fields, submit, incomplete](const std::optional<QVariant>& pass) {
                    if (!yes(pass) || !p)
                        return incomplete();
                    // The search for the keep-signed-in text needs no unchanged-page guard because
                    // it writes nothing. Only an absent answer stops here; a false one goes
                    // straight to the submission.
                    p->evaluate(BrowserPage::anyElementContainsScript(fields.keepSignedInText),
                        [p, fields, submit, incomplete](const std::optional<QVariant>& offered) {
                            if (!offered || !p)
                                return incomplete();
                            if (!offered->toBool())
                                return submit();
                            // When the option is offered, the box is unchecked before the
                            // submission.
                            p->evaluate(BrowserPage::setCheckedScript(fields.keepSignedInBox, false),
                                [p, submit, incomplete](const std::optional<QVariant>& unchecked) {
                                    if (!yes(unchecked) || !p)
                                        return incomplete();
                                    submit();
                                });
                        });
                });
        });
}

} // namespace

void sendSignInForm(BrowserPage& page, const QString& userName, const QString& password,
    std::function<void(const SignInFormResult& result)> done)
{
    QPointer<BrowserPage> p(&page);
    // A shared pointer lets the many nested lambdas capture one callback without copying it.
    auto shared = std::make_shared<std::function<void(const SignInFormResult&)>>(std::move(done));
    page.evaluate(formFactsScript(), [p, userName, password, shared](const std::optional<QVariant>& answer) {
        const QVariantList list = answer ? answer->toList() : QVariantList {};
        // A missing page, a malformed answer or no form found all give an empty result.
        if (!p || list.size() != 5 || !list.at(2).toBool())
            return (*shared)(SignInFormResult {});
        const FormFacts facts { list.at(0).toString(), list.at(1).toString(), list.at(3).toString(),
            list.at(4).toString() };
        const QUrl pageUrl(facts.page);
        SignInSafety safety = judgeSignIn(pageUrl, facts.action, QUrl(facts.base));
        // The browser's own reading of the target must agree.
        if (safety == SignInSafety::Secure && !isSecureAddress(QUrl(facts.resolved)))
            safety = SignInSafety::TargetNotSecure;
        // The form's target is judged from the page address, the action and the base, and the
        // browser's own resolution must agree.
        if (safety != SignInSafety::Secure) {
            const QUrl ours = formTarget(pageUrl, facts.action, QUrl(facts.base));
            // The refusal names the target that was not secure. If our own resolution is secure,
            // the browser's differing one is shown; otherwise ours is shown.
            const QUrl target = isSecureAddress(ours) ? QUrl(facts.resolved) : ours;
            return (*shared)(
                SignInFormResult { SignInFormResult::Kind::Refused, signInRefusalText(safety, pageUrl, target) });
        }
        fill(p, facts, userName, password, shared);
    });
}

} // namespace quillet

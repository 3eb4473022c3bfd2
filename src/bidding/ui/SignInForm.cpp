#include "bidding/ui/SignInForm.h"

#include "browser/ui/BrowserPage.h"

#include <QPointer>
#include <memory>

namespace quillet {

namespace {

bool yes(const std::optional<QVariant>& answer)
{
    return answer && answer->toBool();
}

} // namespace

void sendSignInForm(
    BrowserPage& page, const QString& userName, const QString& password, std::function<void(bool sent)> sent)
{
    QPointer<BrowserPage> p(&page);
    auto done = std::make_shared<std::function<void(bool)>>(std::move(sent));
    const auto submit = [p, done] {
        p->evaluate(BrowserPage::submitFormScript(QStringLiteral("SignInForm")),
            [done](const std::optional<QVariant>& answer) { (*done)(yes(answer)); });
    };
    page.evaluate(BrowserPage::setValueScript(QStringLiteral("userid"), userName),
        [p, done, password, submit](const std::optional<QVariant>& user) {
            if (!yes(user) || !p)
                return (*done)(false);
            p->evaluate(BrowserPage::setValueScript(QStringLiteral("pass"), password),
                [p, done, submit](const std::optional<QVariant>& pass) {
                    if (!yes(pass) || !p)
                        return (*done)(false);
                    p->evaluate(BrowserPage::anyElementContainsScript(QStringLiteral("Keep me signed in")),
                        [p, done, submit](const std::optional<QVariant>& offered) {
                            if (!offered || !p)
                                return (*done)(false);
                            if (!offered->toBool())
                                return submit();
                            p->evaluate(BrowserPage::setCheckedScript(QStringLiteral("keepMeSignInOption"), false),
                                [p, done, submit](const std::optional<QVariant>& unchecked) {
                                    if (!yes(unchecked) || !p)
                                        return (*done)(false);
                                    submit();
                                });
                        });
                });
        });
}

} // namespace quillet

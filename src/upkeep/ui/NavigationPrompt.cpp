/*
 * Builds the texts and the Yes/No asking for the embedded browser's navigation questions, and
 * assembles the guard the browser calls before each move. navigationQuestions (from the settings
 * check) decides which questions are due for a move; makeNavigationGuard asks them one by one
 * through an AskUser, which messageBoxAsker supplies as a message box.
 */
#include "upkeep/ui/NavigationPrompt.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace quillet {

QString navigationQuestionText(NavigationQuestion question, const QUrl& to)
{
    const QString address = to.toDisplayString(QUrl::RemoveUserInfo);
    switch (question) {
    case NavigationQuestion::RedirectedFormSubmission:
        return QCoreApplication::translate(
            "NavigationPrompt", "The form you sent is being redirected to %1.\nDo you want to send it there?")
            .arg(address);
    case NavigationQuestion::ZoneCrossing:
        // The zone-crossing text depends only on the target's scheme: "https" in any letter case
        // means entering a secure connection, any other scheme means leaving one.
        return to.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
            ? QCoreApplication::translate("NavigationPrompt",
                "You are about to view pages over a secure connection:\n%1\nDo you want to continue?")
                  .arg(address)
            : QCoreApplication::translate("NavigationPrompt",
                "You are about to leave a secure connection for a page that is not secure:\n%1\n"
                "Do you want to continue?")
                  .arg(address);
    }
    // Reached only for a question value outside the enum, giving an empty text.
    return {};
}

AskUser messageBoxAsker(QWidget* owner)
{
    // If the owner is destroyed before a question is asked, data() gives null and the box opens
    // without a parent instead of with a dangling one.
    QPointer<QWidget> guardedOwner(owner);
    return [guardedOwner](NavigationQuestion question, const QUrl& to) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Quillet Sniper"), navigationQuestionText(question, to),
            QMessageBox::Yes | QMessageBox::No, guardedOwner.data());
        box.setTextFormat(Qt::PlainText); // the address comes from the page
        // No is the default, so pressing Enter declines the move.
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    };
}

std::function<bool(const QUrl& from, const QUrl& to, bool redirectedFormPost)> makeNavigationGuard(
    const BrowserSettings& settings, AskUser ask)
{
    // The settings are captured by value, so the guard keeps the ones it was made with. The first
    // No ends the move and later questions are not asked; an empty ask refuses any move that has a
    // question due, while a move with none due goes on even without an asker.
    return [settings, ask = std::move(ask)](const QUrl& from, const QUrl& to, bool redirectedFormPost) {
        for (const NavigationQuestion question : navigationQuestions(settings, from, to, redirectedFormPost)) {
            if (!ask || !ask(question, to))
                return false;
        }
        return true;
    };
}

} // namespace quillet

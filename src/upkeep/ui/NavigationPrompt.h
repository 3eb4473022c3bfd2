#pragma once
// The embedded browser's questions before a move, as its settings ask for
// them: before following a redirected form submission, and before moving
// between secure and non-secure pages.
#include "upkeep/BrowserSettingsCheck.h"

#include <QUrl>
#include <functional>

class QWidget;

namespace quillet {

// One question to the user, Yes or No; true for Yes.
using AskUser = std::function<bool(NavigationQuestion question, const QUrl& to)>;

// The texts of the questions.
QString navigationQuestionText(NavigationQuestion question, const QUrl& to);
// Asks with a Yes/No message box owned by `owner`.
AskUser messageBoxAsker(QWidget* owner);

// The browser's navigation guard: true when the move may go on. Every due
// question is asked in turn; a No stops the move.
std::function<bool(const QUrl& from, const QUrl& to, bool redirectedFormPost)> makeNavigationGuard(
    const BrowserSettings& settings, AskUser ask);

} // namespace quillet

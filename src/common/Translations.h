#pragma once
// The program's texts in the user's language: its own catalogue, embedded in
// the program, and Qt's (standard buttons, dialogs) where it is installed.
class QCoreApplication;

namespace quillet {

// Loads the catalogues for the default locale (the user's, from LANG and
// LC_ALL) into app. English, or a language without a catalogue, loads none:
// the texts stay as the program writes them.
void installTranslations(QCoreApplication& app);

} // namespace quillet

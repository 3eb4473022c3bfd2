#pragma once
// What tells the site's pages apart and what its forms call their fields.
#include <QString>

namespace quillet {

// The sign-in form: the form found by name, then id, and its fields.
struct SignInFormFields {
    QString form; // also in the markup of every page that asks for a sign-in
    QString userName;
    QString password;
    QString keepSignedInText; // shown when the form offers to stay signed in
    QString keepSignedInBox;
};
SignInFormFields signInFormFields();

// Text the sign-in page shows once it has loaded.
QString signInPageMarker();
// The bid page's confirmation form, also its mark in the markup.
QString bidFormName();
// Anywhere in an item page, letter case counting: the site wants a sign-in
// before it shows the item.
QString itemPageSignInMarker();

} // namespace quillet

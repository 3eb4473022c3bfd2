/*
 * Composes the about text from the version line, a short description and the licence notice,
 * adding the vendor's web site when one is given. It then shows the text in a modal box with the
 * application icon.
 */
#include "shell/AboutBox.h"

#include "shell/CommandLine.h"
#include "widgets/AppIcons.h"

#include <QCoreApplication>
#include <QIcon>
#include <QMessageBox>

namespace quillet {
namespace {

// Uses the AboutBox context, the same one the QT_TRANSLATE_NOOP marks name, so the marked texts
// find their translations.
QString translated(const char* text)
{
    return QCoreApplication::translate("AboutBox", text);
}

} // namespace

QString aboutText(const QString& vendorAddress)
{
    QString text = versionText() + QStringLiteral("\n\n")
        + translated(QT_TRANSLATE_NOOP(
            "AboutBox", "Watches online auctions from the notification area and bids for you in their last seconds."))
        + QStringLiteral("\n\n")
        + translated(QT_TRANSLATE_NOOP("AboutBox",
            "This program is free software: you can redistribute it and/or modify it under the terms of "
            "the GNU General Public License as published by the Free Software Foundation, either version 3 "
            "of the License, or (at your option) any later version. It comes with no warranty."));
    // A blank or whitespace-only address adds nothing; any other address is shown trimmed.
    if (!vendorAddress.trimmed().isEmpty())
        text += QStringLiteral("\n\n")
            + translated(QT_TRANSLATE_NOOP("AboutBox", "Web site: %1")).arg(vendorAddress.trimmed());
    return text;
}

void showAboutBox(QWidget* owner, const QString& vendorAddress)
{
    QMessageBox box(owner);
    box.setObjectName(QStringLiteral("aboutBox"));
    box.setWindowTitle(translated(QT_TRANSLATE_NOOP("AboutBox", "About Quillet Sniper")));
    // The address comes from the settings: shown as it stands, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(aboutText(vendorAddress));
    box.setIconPixmap(AppIcons::application().pixmap(64, 64));
    box.setStandardButtons(QMessageBox::Ok);
    // exec runs its own event loop and returns once the box is closed.
    box.exec();
}

} // namespace quillet

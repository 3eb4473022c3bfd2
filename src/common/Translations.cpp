/*
 * Installs translators for the default locale on the application: the program's own embedded
 * catalogue first, then Qt's installed one.
 */
#include "common/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace quillet {

void installTranslations(QCoreApplication& app)
{
    const QLocale locale;
    // The program's own texts are written in English: no catalogue to load.
    if (locale.language() == QLocale::English || locale.language() == QLocale::C)
        return;
    // Parented to app, so it lives as long as the application; deleted at once when no catalogue
    // matches the locale.
    auto* own = new QTranslator(&app);
    if (own->load(locale, QStringLiteral("quillet"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(own);
    else
        delete own;
    auto* qt = new QTranslator(&app);
    if (qt->load(
            locale, QStringLiteral("qtbase"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
}

} // namespace quillet

#include "Translation.h"

#include "common/SourcePlurals.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace morvane {

bool installTranslations(QCoreApplication& app)
{
    installSourcePlurals(app);
    // As with gettext, the C locale means untranslated, whatever LANGUAGE lists.
    if (QLocale().language() == QLocale::C)
        return false;
    // Compiled from translations/morvane_<language>.ts and embedded under :/i18n.
    auto* program = new QTranslator(&app);
    if (!program->load(
            QLocale(), QStringLiteral("morvane"), QStringLiteral("_"), QStringLiteral(":/i18n"))) {
        delete program;
        return false;
    }
    app.installTranslator(program);
    // Qt's own only for a language the program speaks too: a German desktop keeps the English
    // program's box in English rather than mixing the two.
    auto* qt = new QTranslator(&app);
    if (qt->load(QLocale(program->language()), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(qt);
    else
        delete qt;
    return true;
}

} // namespace morvane

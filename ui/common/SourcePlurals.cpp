#include "common/SourcePlurals.h"

#include <QCoreApplication>
#include <QTranslator>

namespace morvane {

bool installSourcePlurals(QCoreApplication& app)
{
    // Apart from the other languages' :/i18n, where a locale's lookup would take it for English.
    auto* plurals = new QTranslator(&app);
    if (!plurals->load(QStringLiteral(":/plurals/morvane_en.qm"))) {
        delete plurals;
        return false;
    }
    return QCoreApplication::installTranslator(plurals);
}

} // namespace morvane

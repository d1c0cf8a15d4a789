/*
 * Gives Qt's accessibility layer the program's own interfaces for three widget classes. Once
 * installed, createInterface() is called by Qt with a class name and an object, and it picks the
 * matching adapter.
 */
#include "AccessibleFactory.h"

#include "CoinPicture.h"
#include "CoinPictureAccessible.h"
#include "HelpCanvas.h"
#include "HelpCanvasAccessible.h"
#include "TallyCellAccessible.h"
#include "TallyTable.h"

#include <QAccessible>

namespace morvane {

namespace {

QAccessibleInterface* createInterface(const QString& className, QObject* object)
{
    // The meta-object's name includes the namespace, as in morvane::TallyTable, and the match
    // makes the cast valid.
    if (className == QLatin1String(TallyTable::staticMetaObject.className()))
        return new TallyTableAccessible(static_cast<TallyTable*>(object));
    if (className == QLatin1String(CoinPicture::staticMetaObject.className()))
        return new CoinPictureAccessible(static_cast<CoinPicture*>(object));
    if (className == QLatin1String(HelpCanvas::staticMetaObject.className()))
        return new HelpCanvasAccessible(static_cast<HelpCanvas*>(object));
    // Null lets Qt go on looking elsewhere.
    return nullptr;
}

} // namespace

void installAccessibleFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(createInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace morvane

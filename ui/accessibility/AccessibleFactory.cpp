/*
 * Supplies Qt with accessible interfaces for four of the program's widget classes. Once the
 * factory is installed, Qt calls it with a class name and an object, and gets back a new interface
 * or null. Only the installation is guarded to happen once; the factory keeps no state between
 * calls.
 */
#include "accessibility/AccessibleFactory.h"

#include "accessibility/CoinPictureAccessible.h"
#include "accessibility/HelpCanvasAccessible.h"
#include "accessibility/TallyTableAccessible.h"
#include "common/CopyNotice.h"
#include "help/HelpCanvas.h"
#include "main/CoinPicture.h"
#include "main/TallyTable.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace morvane {

namespace {

QAccessibleInterface* createInterface(const QString& className, QObject* object)
{
    // Names taken from the meta-objects carry the namespace, as Qt's own do, and a match is what
    // makes the cast valid.
    if (className == QLatin1String(TallyTable::staticMetaObject.className()))
        return new TallyTableAccessible(static_cast<TallyTable*>(object));
    if (className == QLatin1String(CoinPicture::staticMetaObject.className()))
        return new CoinPictureAccessible(static_cast<CoinPicture*>(object));
    if (className == QLatin1String(HelpCanvas::staticMetaObject.className()))
        return new HelpCanvasAccessible(static_cast<HelpCanvas*>(object));
    // A notice is read out when its name changes, as a notification is.
    if (className == QLatin1String(CopyNotice::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    // Null leaves the class to other factories and Qt's defaults.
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

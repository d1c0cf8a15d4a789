// Linked into every widget test: the accessible interfaces registered as the program registers
// them at start, before the first widget is built.
#include "accessibility/AccessibleFactory.h"

#include <QCoreApplication>

namespace {

void registerAccessibleInterfaces()
{
    morvane::installAccessibleFactory();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(registerAccessibleInterfaces)

/*
 * Calls the program's own installers, so widget tests run with its real set-up.
 */
#include "WidgetTestMain.h"

#include "accessibility/AccessibleFactory.h"
#include "common/Fonts.h"

namespace morvane::test {

void setUpAsTheProgram()
{
    installFontSubstitutes();
    installAccessibleFactory();
}

} // namespace morvane::test

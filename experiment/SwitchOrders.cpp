/*
 * Walks a handler's list from front to back and passes each button or timer setting to the view.
 */
#include "SwitchOrders.h"

namespace morvane {

void applySwitches(View& view, std::span<const Switch> order)
{
    for (const Switch& s : order) {
        if (const Button* button = std::get_if<Button>(&s.control))
            view.setButtonEnabled(*button, s.enabled);
        else
            view.setTimerEnabled(std::get<Timer>(s.control), s.enabled);
    }
}

} // namespace morvane

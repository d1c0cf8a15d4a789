#pragma once

#include <QRect>

namespace morvane {

// Both windows' designs are in twips: 15 twips make one pixel at 96 dpi.
constexpr int twipsPerPixel = 15;
constexpr QRect fromTwips(int left, int top, int width, int height)
{
    return { left / twipsPerPixel, top / twipsPerPixel, width / twipsPerPixel,
        height / twipsPerPixel };
}

} // namespace morvane

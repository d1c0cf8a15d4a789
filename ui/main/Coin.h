#pragma once

#include "View.h"

#include <QtGlobal>
#include <array>

class QWidget;

namespace morvane {

class CoinPicture;

// The coin as the view sees it: coin(1), the front, and coin(2), the back, stacked in one place.
class Coin {
public:
    explicit Coin(QWidget* parent);

    // Shows or hides coin(k), k = 1 or 2.
    void setVisible(int k, bool visible);
    bool isShowing(int k) const;
    // The face on show: the upper picture if both show, 0 if neither does (only ever inside a
    // handler that hides both before it shows one).
    int shownFace() const;

    // Draws the pictures for the given pixel density and the pictures' size, where they were
    // drawn for others.
    void refreshPictures(qreal devicePixelRatio);

private:
    std::array<CoinPicture*, faceCount + 1> pictures_ {}; // indexed 1 and 2
};

} // namespace morvane

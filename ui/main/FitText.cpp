#include "main/FitText.h"

#include <QFontMetrics>

namespace morvane {

QFont fittedFont(const QFont& base, const QString& text, int room)
{
    QFont font = base;
    // Any stretch draws unstretched; measuring it as it is spares a second engine for the face.
    if (font.stretch() != QFont::AnyStretch)
        font.setStretch(QFont::Unstretched);
    const int width = QFontMetrics(font).horizontalAdvance(text);
    if (width <= room || width == 0)
        return font;
    int stretch = room * 100 / width;
    // Rounding in the synthetic stretch can still overshoot by a pixel; step down until it fits.
    for (font.setStretch(stretch); stretch > 1; font.setStretch(--stretch)) {
        if (QFontMetrics(font).horizontalAdvance(text) <= room)
            break;
    }
    return font;
}

} // namespace morvane

#include "Fonts.h"

#include <QStringList>
#include <cmath>

namespace morvane {

QString designFamily()
{
    return QStringLiteral("ＭＳ Ｐゴシック");
}

void installFontSubstitutes()
{
    // Closest in widths first; fontconfig alone would map the name to a face without kana.
    QFont::insertSubstitutions(designFamily(),
        { QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"),
            QStringLiteral("IPAGothic"), QStringLiteral("VL PGothic"),
            QStringLiteral("TakaoPGothic"), QStringLiteral("Droid Sans Japanese") });
}

QFont designFont(qreal points, bool bold)
{
    QFont font(designFamily());
    // Pixel sizes keep text and the twip-based geometry in step whatever dpi the screen reports.
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    font.setBold(bold);
    return font;
}

} // namespace morvane

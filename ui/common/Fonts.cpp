#include "common/Fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QStringList>
#include <cmath>

namespace morvane {

namespace {

// The substitutes have no bold of their own. Qt draws text for a dense screen from glyph bitmaps
// emboldened at the logical size and then scaled, so the bold thins to near regular weight;
// glyphs drawn as outlines are emboldened before scaling and keep it. Read once, at the first text
// painted, and decided by the densest screen, as windows may move there.
void keepSyntheticBoldOnDenseScreens()
{
    if (qGuiApp->devicePixelRatio() > 1 && !qEnvironmentVariableIsSet("QT_MAX_CACHED_GLYPH_SIZE"))
        qputenv("QT_MAX_CACHED_GLYPH_SIZE", "1");
}

bool latinIsFixedPitch(const QFont& font)
{
    const QFontMetricsF metrics(font);
    return metrics.horizontalAdvance(QLatin1Char('i'))
        == metrics.horizontalAdvance(QLatin1Char('W'));
}

// Under a Japanese locale fontconfig ranks IPAGothic, whose Latin letters all share one width,
// first for the generic sans-serif family (65-nonlatin.conf lists it ahead of the faces that
// 70-fonts-noto-cjk.conf adds, and language outranks the order of weakly bound families), and
// Qt's platform default face resolves through that family. The probe asks at a size no text of
// the program uses, since Qt keeps what it resolved for a font for the life of the process.
void useProportionalDefaultFace()
{
    if (QLocale::system().language() != QLocale::Japanese)
        return;
    QFont probe = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    probe.setPixelSize(97);
    if (!latinIsFixedPitch(probe))
        return;
    for (const QString& family : { QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"),
             QStringLiteral("VL PGothic"), QStringLiteral("TakaoPGothic") }) {
        QFont candidate(family);
        candidate.setPixelSize(97);
        if (QFontDatabase::hasFamily(family) && !latinIsFixedPitch(candidate)) {
            QFont::insertSubstitution(probe.family(), family);
            return;
        }
    }
}

} // namespace

QString designFamily()
{
    return QStringLiteral("ＭＳ Ｐゴシック");
}

void installFontSubstitutes()
{
    // Closest in widths first; fontconfig alone would map the name to a face without kana.
    QStringList substitutes { QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"),
        QStringLiteral("IPAGothic"), QStringLiteral("VL PGothic"), QStringLiteral("TakaoPGothic"),
        QStringLiteral("Droid Sans Japanese") };
#ifdef Q_OS_WIN
    // Outside a Japanese system Windows knows the design face by its English name; then the
    // faces Japanese Windows ships (elsewhere its Japanese supplemental fonts), proportional
    // first, MS Gothic last. The Linux faces stay behind them for wine, which offers the host's.
    substitutes = QStringList { QStringLiteral("MS PGothic"), QStringLiteral("Yu Gothic"),
        QStringLiteral("Meiryo"), QStringLiteral("MS Gothic") }
        + substitutes;
#endif
    QFont::insertSubstitutions(designFamily(), substitutes);
    keepSyntheticBoldOnDenseScreens();
    useProportionalDefaultFace();
}

QFont designFont(qreal points, bool bold, qreal magnified)
{
    QFont font(designFamily());
    // Pixel sizes keep text and the twip-based geometry in step whatever dpi the screen reports.
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0 * magnified)));
    font.setBold(bold);
    // Every text the program draws is in the face (the substitutes all cover JIS X 0208), so no
    // fallback faces are looked for: that search, per script, is most of a first Han caption.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

} // namespace morvane

#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <algorithm>
#include <cmath>
#include <vector>

namespace morvane::test {

// Where a window's design should stand at a window size: scaled uniformly to fit, never below
// 1, centred. Computed here on its own, not taken from the program.
struct ExpectedFit {
    qreal scale;
    QPointF offset;

    ExpectedFit(QSize window, QSize designed)
        : scale(std::max(1.0,
            std::min(qreal(window.width()) / designed.width(),
                qreal(window.height()) / designed.height())))
        , offset(std::max(0.0, (window.width() - designed.width() * scale) / 2),
              std::max(0.0, (window.height() - designed.height() * scale) / 2))
    {
    }

    // A designed point, in the window's coordinates.
    QPointF at(QPointF designed) const { return offset + designed * scale; }
    QPoint pixel(QPointF designed) const
    {
        const QPointF p = at(designed);
        return { int(std::floor(p.x())), int(std::floor(p.y())) };
    }
    int lineWidth() const { return std::max(1, int(std::lround(scale))); }
};

inline bool isBlack(QRgb c)
{
    return qRed(c) < 64 && qGreen(c) < 64 && qBlue(c) < 64;
}

inline bool isInk(QRgb c)
{
    return qGray(c) < 160;
}

struct Run {
    int start;
    int length;
};

// Runs of black pixels along a row (horizontal) or a column, from `from` to `to` inclusive.
inline std::vector<Run> blackRuns(const QImage& image, QPoint from, int to, bool horizontal)
{
    std::vector<Run> runs;
    const int first = horizontal ? from.x() : from.y();
    for (int i = first; i <= to; ++i) {
        const QRgb c = horizontal ? image.pixel(i, from.y()) : image.pixel(from.x(), i);
        if (!isBlack(c))
            continue;
        if (!runs.empty() && runs.back().start + runs.back().length == i)
            ++runs.back().length;
        else
            runs.push_back({ i, 1 });
    }
    return runs;
}

// The bounding box of the ink inside `area`, empty if there is none.
inline QRect inkBox(const QImage& image, const QRect& area)
{
    QRect box;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (isInk(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Is there a pixel of `colour` (within 8 per channel) within `reach` pixels of `p`?
inline bool colourNear(const QImage& image, QPoint p, QColor colour, int reach = 1)
{
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint q = p + QPoint(dx, dy);
            if (!image.rect().contains(q))
                continue;
            const QColor c = image.pixelColor(q);
            if (std::abs(c.red() - colour.red()) <= 8 && std::abs(c.green() - colour.green()) <= 8
                && std::abs(c.blue() - colour.blue()) <= 8)
                return true;
        }
    return false;
}

} // namespace morvane::test

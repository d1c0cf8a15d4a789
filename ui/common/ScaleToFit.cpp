#include "common/ScaleToFit.h"

#include "common/Fonts.h"

#include <QEvent>
#include <QFrame>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace morvane {

namespace {

// Scales are quotients of window and design sizes; an edge that should land on a whole pixel
// must not fall one short for a rounding error in the last bit.
constexpr qreal edgeSlack = 1e-6;

int scaledEdge(int edge, qreal scale)
{
    return static_cast<int>(std::floor(edge * scale + edgeSlack));
}

int scaledLine(int width, qreal scale)
{
    return std::max(1, qRound(width * scale));
}

} // namespace

ScaleToFit::ScaleToFit(QWidget* window, QSize designed, qreal leastScale)
    : QObject(window)
    , window_(window)
    , designed_(designed)
    , leastScale_(leastScale)
{
    window->installEventFilter(this);
}

void ScaleToFit::toggleFullScreen(QWidget* window)
{
    window->setWindowState(window->windowState() ^ Qt::WindowFullScreen);
}

qreal ScaleToFit::scaleFor(QSize room, QSize designed, qreal least)
{
    const qreal across = qreal(room.width()) / designed.width();
    const qreal down = qreal(room.height()) / designed.height();
    return std::max(least, std::min(across, down));
}

QRect ScaleToFit::scaledRect(const QRect& designed, qreal scale, QPoint offset)
{
    // A cell's last column and row are its border, which the neighbour's border overlaps: place
    // that last pixel as a line of its own, so that both cells draw it in the same pixels.
    const int left = scaledEdge(designed.left(), scale);
    const int top = scaledEdge(designed.top(), scale);
    const int line = scaledLine(1, scale);
    const int right = designed.width() > 0 ? scaledEdge(designed.right(), scale) + line : left;
    const int bottom = designed.height() > 0 ? scaledEdge(designed.bottom(), scale) + line : top;
    return QRect(left, top, right - left, bottom - top).translated(offset);
}

QFont ScaleToFit::scaledFont(const QFont& designed, qreal scale)
{
    if (scale == 1.0)
        return designed;
    const bool stretched = designed.resolveMask() & QFont::StretchResolved;
    auto withStretch = [&](QFont font) {
        if (stretched)
            font.setStretch(designed.stretch());
        return font;
    };
    if (designed.pixelSize() > 0) {
        // The design face is asked for by points at 96 dpi; it may pick another face or weight
        // at a larger size, so a scaled size goes through it as well.
        const qreal points = designed.pixelSize() * 72.0 / 96.0;
        if (withStretch(designFont(points, designed.bold())) == designed)
            return withStretch(designFont(points * scale, designed.bold()));
        QFont font = designed;
        font.setPixelSize(std::max(1, qRound(designed.pixelSize() * scale)));
        return font;
    }
    QFont font = designed;
    font.setPointSizeF(designed.pointSizeF() * scale);
    return font;
}

bool ScaleToFit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::Resize)
        apply();
    return QObject::eventFilter(watched, event);
}

QSize ScaleToFit::contentSize(qreal scale) const
{
    return scaledRect(QRect(QPoint(0, 0), designed_), scale).size();
}

void ScaleToFit::record()
{
    // Taken at the first change of scale or place, when every widget still stands as laid out;
    // recording at construction would cost the program's start for a window never resized.
    recorded_ = true;
    windowHasFont_ = window_->testAttribute(Qt::WA_SetFont);
    windowFont_ = window_->font();
    for (QWidget* widget : window_->findChildren<QWidget*>()) {
        if (widget->window() != window_)
            continue; // a dialog of the window's own, such as the Exit box
        const auto* frame = qobject_cast<QFrame*>(widget);
        const bool kept = std::ranges::find(keptFonts_, widget) != keptFonts_.end();
        designs_.push_back({ widget, QRect(widget->mapTo(window_, QPoint(0, 0)), widget->size()),
            !kept && widget->testAttribute(Qt::WA_SetFont), kept, widget->font(),
            frame ? frame->lineWidth() : 0 });
    }
}

void ScaleToFit::apply()
{
    const qreal scale = scaleFor(window_->size(), designed_, leastScale_);
    const QSize content = contentSize(scale);
    // Centred; a window narrower than its design shows the design from its top left, unscaled.
    const QPoint offset(std::max(0, (window_->width() - content.width()) / 2),
        std::max(0, (window_->height() - content.height()) / 2));
    if (scale == scale_ && offset == offset_)
        return;
    if (!recorded_)
        record();
    const bool rescale = scale != scale_;
    scale_ = scale;
    offset_ = offset;
    if (rescale && windowHasFont_)
        window_->setFont(scaledFont(windowFont_, scale));
    // Parents come before their children here, so a child is placed inside its parent's new
    // place.
    for (const Design& design : designs_) {
        QWidget* widget = design.widget;
        if (!widget)
            continue;
        if (rescale) {
            if (design.ownFont)
                widget->setFont(scaledFont(design.font, scale));
            else if (!design.keptFont && widget->testAttribute(Qt::WA_SetFont))
                widget->setFont(QFont()); // fitted since; inherits again, to be fitted anew
            if (design.lineWidth > 0)
                static_cast<QFrame*>(widget)->setLineWidth(scaledLine(design.lineWidth, scale));
        }
        QWidget* parent = widget->parentWidget();
        // A widget in a layout is placed by it once its parent has its new size and its
        // font; where it stood when recorded may be before the layout ever ran.
        if (parent->layout() != nullptr)
            continue;
        QRect rect = place(design.rect);
        if (parent != window_)
            rect.translate(-parent->mapTo(window_, QPoint(0, 0)));
        widget->setGeometry(rect);
    }
    if (rescale)
        emit rescaled(scale);
}

} // namespace morvane

#pragma once

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace morvane {

// Grows a window's fixed layout with the window: whenever it is resized, maximised or put in full
// screen, every widget inside takes its designed geometry, font and frame line
// width times one uniform scale, centred in the window. The scale never goes below the least one
// given, 1 for the designed windows, so that at the designed size everything stands exactly
// where it was laid out.
class ScaleToFit : public QObject {
    Q_OBJECT
public:
    ScaleToFit(QWidget* window, QSize designed, qreal leastScale = 1.0);

    // Full screen on, or back to the state before; the Full screen command of every window.
    static void toggleFullScreen(QWidget* window);

    // The largest uniform scale at which `designed` fits in `room`, and never below `least`.
    static qreal scaleFor(QSize room, QSize designed, qreal least = 1.0);
    // A designed rectangle, in the window's coordinates, at `scale` and `offset`. Edges go to
    // floor(edge * scale) and a 1-pixel line to round(scale) pixels, so that two cells whose
    // borders overlap in one line at the designed size still share one line at any scale.
    static QRect scaledRect(const QRect& designed, qreal scale, QPoint offset = {});
    // The designed font at `scale`: the design face through designFont, any other face by size.
    static QFont scaledFont(const QFont& designed, qreal scale);

    // For a widget that scales its own drawing: it is placed and sized, its font stays designed.
    void keepDesignedFont(QWidget* widget) { keptFonts_.push_back(widget); }

    qreal scale() const { return scale_; }
    // Where a designed rectangle of the window stands now, in the window's coordinates.
    QRect place(const QRect& designed) const { return scaledRect(designed, scale_, offset_); }

signals:
    // After every widget has taken its new geometry and font, for what only its owner can redo:
    // captions refitted to their cells, pictures drawn for their new size, canvases repainted.
    void rescaled(qreal scale);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Design {
        QPointer<QWidget> widget;
        QRect rect; // in the window's coordinates
        bool ownFont;
        bool keptFont;
        QFont font;
        int lineWidth; // 0 for widgets without a frame
    };

    void record();
    void apply();
    QSize contentSize(qreal scale) const;

    QWidget* window_;
    QSize designed_;
    qreal leastScale_;
    std::vector<QWidget*> keptFonts_;
    bool windowHasFont_ = false;
    QFont windowFont_;
    std::vector<Design> designs_;
    bool recorded_ = false;
    qreal scale_ = 1.0;
    QPoint offset_;
};

} // namespace morvane

#pragma once

#include "RunHistory.h"
#include "runs/ChartGeometry.h"

#include <QPixmap>
#include <QWidget>
#include <optional>
#include <vector>

class QPainter;

namespace morvane {

// The running balance of the current run over tosses 1 to 100, the earlier runs faded behind it,
// the zero line and the mark at toss 35. The faded runs are drawn once into a picture at the
// screen's pixels; a run kept later is drawn onto it, and a toss repaints only the strip it
// changes. Past densityFrom runs besides the class's the picture shades each step by how many
// runs take it instead of drawing the lines.
class BalanceChart : public QWidget {
    Q_OBJECT
public:
    BalanceChart(const RunHistory& history, QWidget* parent);

    // The current run has one more toss.
    void tossAdded();
    // Runs were kept, the table or the lesson cleared: the picture follows when next painted.
    void runsChanged();

    ChartGeometry geometryNow() const;
    // Whether the faded runs are shaded by density rather than drawn one by one.
    bool shadesDensity() const;
    // The lowest point of the current run by toss 35 (the first toss where it stands) once the
    // run has reached toss 35.
    static std::optional<QPoint> lowestPoint(const Run& run);

    static const QColor lineColour;
    static const QColor classColour;
    static const QColor quickColour;
    static const QColor openedColour;
    // Past 100 quick runs faded lines stop telling runs apart: at their 14 % ink some 20 lines
    // on one pixel paint it as dark as it gets, and most of a hundred runs pass within a few
    // balances of zero at every toss. Each line also costs about 1 ms to stroke, which a resize
    // or F11 waits for; the shades cost the same for 100 runs as for 100,000. The class's own
    // runs stay lines, in their colour, over the shades.
    static constexpr int densityFrom = 100;

    // Draws the whole chart into `area`; the window's and the page's picture alike. On a printer
    // or a PDF the faded runs go in as one image, at most 300 dpi.
    static void paintChart(QPainter& painter, const QRectF& area, const RunHistory& history,
        const QFont& font, bool withCurrent = true);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // What the faded runs add up to: how many of each kind, and over the runs shaded by density
    // how many take each step, counted one run at a time as they are kept.
    struct Tally {
        std::vector<int> steps; // stepIndex(k, balance, up)
        int classRuns = 0;
        int otherRuns = 0; // quick and opened
        int quickRuns = 0;
        int openedRuns = 0;
        int counted = 0; // kept runs counted so far
        void add(const Run& run, int sign = 1);
        void addSteps(const Run& run, int sign);
        // Counts the runs kept since; true when the kept runs were dropped first.
        bool catchUp(const RunHistory& history);
    };
    struct Layout;

    static Layout layoutFor(const QRectF& area, const RunHistory& history, const QFont& font);
    static void paintBackground(QPainter& painter, const Layout& layout);
    static void paintOverlay(QPainter& painter, const Layout& layout, const Tally& tally);
    static void paintRuns(QPainter& painter, const Layout& layout, const RunHistory& history,
        const Tally& tally, std::size_t from);
    static void paintRunLine(QPainter& painter, const Layout& layout, const Run& run);
    static void paintDensity(
        QPainter& painter, const Layout& layout, const RunHistory& history, const Tally& tally);
    static void paintCurrent(QPainter& painter, const Layout& layout, const Run& run);
    static bool dense(const Tally& tally) { return tally.otherRuns > densityFrom; }

    void countKept();
    void bringPictureUpToDate();
    void updateDescription();

    const RunHistory& history_;
    Tally tally_;
    QPixmap picture_; // the axes and the faded runs
    // What the picture holds: at what geometry and pixels, which runs, drawn how.
    QRectF pictureFor_;
    int pictureRange_ = 0;
    qreal pictureUnit_ = 0;
    bool pictureDense_ = false;
    std::size_t pictured_ = 0; // kept runs drawn, or left out as the current one
    int pictureSkipped_ = -1; // the kept run left out, drawn as the current one
    int lessons_ = 0; // fresh lessons so far
    int pictureLesson_ = 0;
    int lastTosses_ = 0;
};

} // namespace morvane

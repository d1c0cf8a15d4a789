#pragma once

#include "Experiment.h"
#include "main/TallyCell.h"

#include <QWidget>
#include <vector>

namespace morvane {

// The tally table: the row headers and the three cells of every toss, drawn by this one
// see-through sheet, with a screen reader's view of each (TallyTableAccessible). It shows what
// it is told and knows nothing of runs or timers.
class TallyTable : public QWidget {
    Q_OBJECT
public:
    explicit TallyTable(QWidget* parent);

    void setFaceCaption(int k, const QString& caption); // Labme(k)
    void setChangeCaption(int k, const QString& caption); // tm(k)
    void setFaceColour(int k, const QColor& colour);

    // Every header and cell, in drawing order: the 18 headers, then number, face and change of
    // each toss.
    const std::vector<TallyCell>& cells() const { return cells_; }
    // The one of that name (as "Labme(3)" or "Label4"), or nullptr.
    const TallyCell* cell(const QString& name) const;
    int indexOf(const QString& name) const; // -1 when there is none

    // After the window has grown or shrunk by `scale` from its design: every cell to its
    // scaled place, border and font, its caption fitted again.
    void rescale(qreal scale);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void addHeaders();
    void addCell(TallyCell::Row row, int k);
    TallyCell& numbered(TallyCell::Row row, int k);
    // The font the cell takes when its caption fits: a header's own size, or the sheet's.
    QFont naturalFont(std::size_t index) const;
    void fit(std::size_t index);
    void setText(TallyCell::Row row, int k, const QString& caption);
    void scheduleWarmUp();
    void warmUp();

    std::vector<TallyCell> cells_;
    std::vector<QFont> headerFonts_; // as designed, one per header
    qreal scale_ = 1.0;
    bool painted_ = false; // the first frame is on screen
    bool warmUpPending_ = false;
};

} // namespace morvane

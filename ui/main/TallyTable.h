#pragma once

#include "Experiment.h"
#include "RunCopyText.h"

#include <QWidget>
#include <array>
#include <vector>

namespace morvane {

class TallyCell;

// The tally table: the row headers and the three cells of every toss, on a see-through sheet of
// their own. It shows what it is told and knows nothing of runs or timers.
class TallyTable : public QWidget {
    Q_OBJECT
public:
    explicit TallyTable(QWidget* parent);

    void setFaceCaption(int k, const QString& caption); // Labme(k)
    void setChangeCaption(int k, const QString& caption); // tm(k)
    void setFaceColour(int k, const QColor& colour);

    // The columns that hold a toss, in toss order. The toss step writes a column's face last,
    // so a column with a face is a whole one; Init empties every face.
    std::vector<TossCaptions> filledTosses() const;

protected:
    bool event(QEvent* event) override;

private:
    void addHeaders();
    TallyCell* addCell(int row, int k);
    void scheduleWarmUp();
    void warmUp();

    // Indexed by toss, 1 to tossesPerRun; entry 0 stays empty.
    std::array<TallyCell*, tossesPerRun + 1> labme_ {};
    std::array<TallyCell*, tossesPerRun + 1> tm_ {};
    bool painted_ = false; // the first frame is on screen
    bool warmUpPending_ = false;
};

} // namespace morvane

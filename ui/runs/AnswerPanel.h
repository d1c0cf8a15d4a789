#pragma once

#include "RunHistory.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QSpinBox;

namespace morvane {

class LowestHistogram;

// Beside the histogram: the coins to bring, set here or on the histogram, and in words what they
// would have covered, over every run or the class's own.
class AnswerPanel : public QWidget {
    Q_OBJECT
public:
    AnswerPanel(const RunHistory& history, LowestHistogram* histogram, QWidget* parent);

    QSpinBox* coinsBox() const { return coins_; }
    QCheckBox* classOnlyBox() const { return classOnly_; }
    QLabel* sentenceLabel() const { return sentence_; }

private:
    void showAnswer();

    const RunHistory& history_;
    LowestHistogram* histogram_;
    QSpinBox* coins_;
    QCheckBox* classOnly_;
    QLabel* sentence_;
};

} // namespace morvane

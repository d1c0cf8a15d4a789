/*
 * Shows how many coins to bring and a sentence on how often they were enough. The histogram holds
 * the number: a change in the box goes to its pickCoins(), and its answerChanged signal brings
 * showAnswer(), which writes the box and the sentence from the histogram and the history. Neither
 * of those is owned here.
 */
#include "runs/AnswerPanel.h"

#include "runs/AnswerText.h"
#include "runs/LowestHistogram.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace morvane {

AnswerPanel::AnswerPanel(const RunHistory& history, LowestHistogram* histogram, QWidget* parent)
    : QWidget(parent)
    , history_(history)
    , histogram_(histogram)
    , coins_(new QSpinBox(this))
    , classOnly_(new QCheckBox(tr("Class runs only"), this))
    , sentence_(new QLabel(this))
{
    setObjectName(QStringLiteral("answer"));
    auto* label = new QLabel(AnswerText::coinsToBring(), this);
    label->setObjectName(QStringLiteral("coinsToBringLabel"));
    label->setBuddy(coins_);
    coins_->setObjectName(QStringLiteral("coinsToBring"));
    coins_->setRange(0, LowestHistogram::mostCoins);
    classOnly_->setObjectName(QStringLiteral("classRunsOnly"));
    sentence_->setObjectName(QStringLiteral("answerSentence"));
    sentence_->setWordWrap(true);
    sentence_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(coins_);
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row);
    layout->addWidget(classOnly_);
    layout->addWidget(sentence_, 1);

    // The box shows the histogram's k; only a change made in the box is the class's pick.
    connect(coins_, &QSpinBox::valueChanged, histogram_, &LowestHistogram::pickCoins);
    connect(classOnly_, &QCheckBox::toggled, this, &AnswerPanel::showAnswer);
    connect(histogram_, &LowestHistogram::answerChanged, this, &AnswerPanel::showAnswer);
    showAnswer();
}

void AnswerPanel::showAnswer()
{
    const int coins = histogram_->coins();
    coins_->setEnabled(coins >= 0);
    classOnly_->setEnabled(coins >= 0);
    // A negative number means there is no run to count yet; the box is disabled and keeps its old
    // value.
    if (coins < 0) {
        sentence_->setText(AnswerText::noRunYet());
        return;
    }
    // Without this, setValue() would emit valueChanged and the histogram's own number would come
    // back to it as the class's pick.
    const QSignalBlocker quiet(coins_);
    coins_->setValue(coins);
    const ShortTally& tally = history_.tally();
    // The tick narrows both counts: if 5 of 7 class runs were covered, the sentence says 5 of 7
    // and 71 %, the fraction cut off.
    sentence_->setText(classOnly_->isChecked() ? AnswerText::answer(tally, coins, RunKind::Class)
                                               : AnswerText::answer(tally, coins));
}

} // namespace morvane

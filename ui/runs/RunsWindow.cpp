#include "runs/RunsWindow.h"

#include "common/Fonts.h"
#include "common/ScaleToFit.h"
#include "runs/AnswerPanel.h"
#include "runs/BalanceChart.h"
#include "runs/LowestHistogram.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace morvane {

namespace {

constexpr QRect chartRect { 10, 10, 940, 310 };
constexpr QRect histogramRect { 10, 328, 640, 236 };
// Beside the histogram: the coins to bring and what they would have covered.
constexpr QRect answerRect { 660, 328, 290, 236 };
// One line for what the class should know but need not answer, such as a journal that cannot
// be written.
constexpr QRect noticeRect { 10, 570, 940, 24 };
constexpr int buttonTop = 604;
constexpr int buttonHeight = 32;
constexpr int buttonWidth = 128;
constexpr int buttonStep = 134;

struct ButtonDesign {
    const char* name; // the button's object name
    const char* action; // the object name of the action it triggers
    QRect rect;
};

constexpr QRect buttonRect(int slot)
{
    return { 10 + slot * buttonStep, buttonTop, buttonWidth, buttonHeight };
}

// A button whose command the program does not have stays hidden.
constexpr ButtonDesign buttons[] {
    { "quickRuns", "quickRuns", buttonRect(0) },
    { "openRuns", "openRuns", buttonRect(1) },
    { "lessons", "lessons", buttonRect(2) },
    { "clearRuns", "clearRuns", buttonRect(3) },
    { "saveRuns", "saveRuns", buttonRect(4) },
    { "printRuns", "printRuns", buttonRect(5) },
    { "closeRuns", "closeWindow", buttonRect(6) },
};

} // namespace

RunsWindow::RunsWindow(const RunHistory& history, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , chart_(new BalanceChart(history, this))
    , histogram_(new LowestHistogram(history, this))
    , answer_(new AnswerPanel(history, histogram_, this))
    , notice_(new QLabel(this))
{
    setObjectName(QStringLiteral("RunsWindow"));
    setWindowTitle(tr("Morvane 1＿Runs"));
    setFont(designFont(11.25));
    resize(designedSize);
    QPalette white = palette();
    white.setColor(QPalette::Window, QColor(240, 240, 240));
    setPalette(white);

    chart_->setGeometry(chartRect);
    histogram_->setGeometry(histogramRect);
    answer_->setGeometry(answerRect);
    notice_->setObjectName(QStringLiteral("notice"));
    notice_->setGeometry(noticeRect);
    notice_->hide();
    // Tab goes from the pictures to the coins to bring, then along the buttons.
    auto* panel = static_cast<AnswerPanel*>(answer_);
    QWidget* previous = panel->classOnlyBox();
    QWidget::setTabOrder(chart_, histogram_);
    QWidget::setTabOrder(histogram_, panel->coinsBox());
    QWidget::setTabOrder(panel->coinsBox(), previous);
    for (const ButtonDesign& design : buttons) {
        auto* button = new QPushButton(this);
        button->setObjectName(QString::fromLatin1(design.name));
        button->setGeometry(design.rect);
        button->setAutoDefault(false);
        button->hide();
        QWidget::setTabOrder(previous, button);
        previous = button;
    }

    new ScaleToFit(this, designedSize);
    findChild<QPushButton*>(QString::fromLatin1(buttons[0].name))->setFocus();
}

void RunsWindow::useActions(const QList<QAction*>& actions)
{
    for (const ButtonDesign& design : buttons) {
        auto* button = findChild<QPushButton*>(QString::fromLatin1(design.name));
        for (QAction* action : actions) {
            if (action->objectName() != QLatin1String(design.action))
                continue;
            button->setText(action->text());
            button->show();
            button->setAccessibleDescription(action->toolTip());
            connect(button, &QPushButton::clicked, action, &QAction::trigger);
        }
    }
}

void RunsWindow::showNotice(const QString& text)
{
    notice_->setText(text);
    notice_->setVisible(!text.isEmpty());
}

void RunsWindow::historyChanged(RunHistory::Change change)
{
    if (change == RunHistory::Change::Toss) {
        chart_->tossAdded();
        histogram_->tossAdded();
        return;
    }
    chart_->runsChanged();
    histogram_->runsChanged();
}

} // namespace morvane

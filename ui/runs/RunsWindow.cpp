#include "runs/RunsWindow.h"

#include "common/Fonts.h"
#include "common/ScaleToFit.h"
#include "runs/BalanceChart.h"
#include "runs/LowestHistogram.h"

#include <QAction>
#include <QPushButton>

namespace morvane {

namespace {

constexpr QRect chartRect { 10, 10, 740, 340 };
constexpr QRect histogramRect { 10, 358, 740, 190 };
constexpr int buttonTop = 558;
constexpr int buttonHeight = 32;

struct ButtonDesign {
    const char* name; // the button's object name
    const char* action; // the object name of the action it triggers
    QRect rect;
};

constexpr ButtonDesign buttons[] {
    { "quickRuns", "quickRuns", { 10, buttonTop, 200, buttonHeight } },
    { "saveRuns", "saveRuns", { 220, buttonTop, 190, buttonHeight } },
    { "printRuns", "printRuns", { 420, buttonTop, 150, buttonHeight } },
    { "closeRuns", "closeWindow", { 630, buttonTop, 120, buttonHeight } },
};

} // namespace

RunsWindow::RunsWindow(const RunHistory& history, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , chart_(new BalanceChart(history, this))
    , histogram_(new LowestHistogram(history, this))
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
    for (const ButtonDesign& design : buttons) {
        auto* button = new QPushButton(this);
        button->setObjectName(QString::fromLatin1(design.name));
        button->setGeometry(design.rect);
        button->setAutoDefault(false);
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
            button->setAccessibleDescription(action->toolTip());
            connect(button, &QPushButton::clicked, action, &QAction::trigger);
        }
    }
}

void RunsWindow::historyChanged(RunHistory::Change change)
{
    if (change == RunHistory::Change::Toss) {
        chart_->tossAdded();
        return;
    }
    chart_->runsChanged();
    histogram_->runsChanged();
}

} // namespace morvane

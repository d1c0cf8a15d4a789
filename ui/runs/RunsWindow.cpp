#include "runs/RunsWindow.h"

#include "common/Fonts.h"
#include "common/ScaleToFit.h"
#include "runs/BalanceChart.h"
#include "runs/LowestHistogram.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QShortcut>

namespace morvane {

namespace {

constexpr QRect chartRect { 10, 10, 740, 340 };
constexpr QRect histogramRect { 10, 358, 740, 190 };
constexpr int buttonTop = 558;
constexpr int buttonHeight = 32;

QString text(const char* source)
{
    return QCoreApplication::translate("Runs", source);
}

} // namespace

RunsWindow::RunsWindow(const RunHistory& history, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , chart_(new BalanceChart(history, this))
    , histogram_(new LowestHistogram(history, this))
{
    setObjectName(QStringLiteral("RunsWindow"));
    setWindowTitle(text(QT_TRANSLATE_NOOP("Runs", "Morvane 1＿Runs")));
    setFont(designFont(11.25));
    resize(designedSize);
    QPalette white = palette();
    white.setColor(QPalette::Window, QColor(240, 240, 240));
    setPalette(white);

    chart_->setGeometry(chartRect);
    histogram_->setGeometry(histogramRect);

    auto* quick = addButton("quickRuns", text(QT_TRANSLATE_NOOP("Runs", "100 &quick runs")),
        { 10, buttonTop, 200, buttonHeight });
    quick->setAccessibleDescription(
        text(QT_TRANSLATE_NOOP("Runs", "Adds 100 runs of 100 tosses each, without animation")));
    connect(quick, &QPushButton::clicked, this, &RunsWindow::quickRunsAsked);
    auto* save = addButton("saveRuns", text(QT_TRANSLATE_NOOP("Runs", "&Save the runs...")),
        { 220, buttonTop, 190, buttonHeight });
    connect(save, &QPushButton::clicked, this, &RunsWindow::saveAsked);
    auto* print = addButton("printRuns", text(QT_TRANSLATE_NOOP("Runs", "&Print...")),
        { 420, buttonTop, 150, buttonHeight });
    connect(print, &QPushButton::clicked, this, &RunsWindow::printAsked);
    auto* close = addButton("closeRuns", text(QT_TRANSLATE_NOOP("Runs", "Close")),
        { 630, buttonTop, 120, buttonHeight });
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    for (const auto& [key, signal] :
        { std::pair { QKeySequence(QKeySequence::Save), &RunsWindow::saveAsked },
            std::pair { QKeySequence(QKeySequence::Print), &RunsWindow::printAsked } }) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, signal);
    }
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    new ScaleToFit(this, designedSize);
    quick->setFocus();
}

QPushButton* RunsWindow::addButton(const char* name, const QString& caption, const QRect& rect)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(rect);
    button->setAutoDefault(false);
    return button;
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

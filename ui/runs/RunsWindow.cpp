#include "runs/RunsWindow.h"

#include "common/Fonts.h"
#include "common/ScaleToFit.h"
#include "runs/AnswerPanel.h"
#include "runs/BalanceChart.h"
#include "runs/LowestHistogram.h"
#include "runs/RunsOpen.h"

#include <QAction>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QWindow>
#include <algorithm>
#ifndef Q_OS_WIN
#include <xcb/xcb.h>
#endif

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
constexpr int buttonGap = 6;
// Down to a quarter beside the main window on a small screen (a third at 1024 x 768).
constexpr qreal leastScale = 0.25;

struct ButtonDesign {
    const char* name; // the button's object name
    const char* action; // the object name of the action it triggers
    QRect rect;
};

// Each as wide as its longest caption needs, English or Japanese, left to right from x 10.
constexpr int buttonWidths[] { 156, 120, 130, 160, 130, 100, 100 };

constexpr QRect buttonRect(int slot)
{
    int left = 10;
    for (int i = 0; i < slot; ++i)
        left += buttonWidths[i] + buttonGap;
    return { left, buttonTop, buttonWidths[slot], buttonHeight };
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
    // Smaller, the chart's and histogram's words would crowd; only a small screen asks for that.
    setMinimumSize(designedSize);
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

    setAcceptDrops(true);
    // Down as well as up: on a small screen the window opens below its designed size.
    new ScaleToFit(this, designedSize, leastScale);
    findChild<QPushButton*>(QString::fromLatin1(buttons[0].name))->setFocus();
}

bool RunsWindow::event(QEvent* event)
{
    // The native window exists by the first Show, which comes before it is mapped.
    if (event->type() == QEvent::Show && !ownerKept_ && parentWidget()
        && QGuiApplication::platformName() == QLatin1String("xcb")) {
        ownerKept_ = true;
        // Queued: Qt tells of the change before it maps the window, and clears the owner then.
        connect(
            windowHandle(), &QWindow::visibleChanged, this,
            [this](bool visible) {
                if (visible)
                    nameOwner();
            },
            Qt::QueuedConnection);
    }
    return QWidget::event(event);
}

void RunsWindow::nameOwner()
{
#ifdef Q_OS_WIN
    // Windows keeps a window above its owner, which Qt names for every window with a parent.
#else
    // On X11 Qt names a window's owner (WM_TRANSIENT_FOR) for dialogs and tools only, and
    // clears it whenever it maps any other window; named again once mapped, the owner is what
    // the window manager keeps this window above, as it keeps a dialog above its owner.
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr)
        return;
    const auto owner = static_cast<xcb_window_t>(parentWidget()->window()->winId());
    xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE,
        static_cast<xcb_window_t>(winId()), XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
        &owner);
    xcb_flush(x11->connection());
#endif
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

void RunsWindow::placeBeside(QWidget& main)
{
    const QRect room = main.screen()->availableGeometry();
    const QRect mainFrame = main.frameGeometry();
    // This window is framed only once shown; its frame is taken to be the main window's.
    const QSize frame = mainFrame.size() - main.size();
    // Whole pixels down, so that the window still fits where it was measured to.
    const auto scaledDown = [](qreal scale) {
        return QSize(int(designedSize.width() * scale), int(designedSize.height() * scale));
    };
    QSize size = designedSize;
    QPoint at;
    if (main.isMaximized() || main.isFullScreen()) {
        // Nothing lies beside it: over it, in the middle of the screen.
        const qreal scale
            = std::min({ 1.0, qreal(room.width() - frame.width()) / designedSize.width(),
                qreal(room.height() - frame.height()) / designedSize.height() });
        size = scaledDown(scale);
        at = room.center()
            - QPoint(size.width() + frame.width(), size.height() + frame.height()) / 2;
    } else if (room.right() - mainFrame.right() >= size.width() + frame.width()) {
        at = QPoint(mainFrame.right() + 1, mainFrame.top());
    } else if (mainFrame.left() - room.left() >= size.width() + frame.width()) {
        at = QPoint(mainFrame.left() - size.width() - frame.width(), mainFrame.top());
    } else {
        const qreal scale = std::min(
            qreal(room.width() - mainFrame.width() - frame.width()) / designedSize.width(),
            qreal(room.height() - frame.height()) / designedSize.height());
        // Below that nothing in it would read: on so small a screen it opens as designed,
        // where the window system puts it, above the main window.
        if (scale < leastScale)
            return;
        main.move(room.left(), mainFrame.top());
        size = scaledDown(scale);
        at = QPoint(room.left() + mainFrame.width(), mainFrame.top());
    }
    // Down to the screen's bottom edge at most, and never above its top.
    at.setY(
        std::max(room.top(), std::min(at.y(), room.bottom() + 1 - size.height() - frame.height())));
    setMinimumSize(size);
    resize(size);
    move(at);
}

void RunsWindow::showNotice(const QString& text)
{
    notice_->setText(text);
    notice_->setVisible(!text.isEmpty());
}

void RunsWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!RunsOpen::droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void RunsWindow::dropEvent(QDropEvent* event)
{
    const QStringList files = RunsOpen::droppedFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    emit filesDropped(files);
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

#include "main/Form1.h"

#include "SwitchOrders.h"
#include "common/CommandButton.h"
#include "common/Fonts.h"
#include "common/Pictures.h"
#include "common/ScaleToFit.h"
#include "desktop/WindowActivation.h"
#include "desktop/WindowHints.h"
#include "help/Form2.h"
#include "main/CellStyle.h"
#include "main/CoinPicture.h"
#include "main/Form1Layout.h"
#include "main/SwitchedRunTimers.h"
#include "main/TallyTable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>

namespace morvane {

namespace {

constexpr Qt::WindowFlags form1Flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// The one control beyond the design: in the lower strip's free space right of the coin, on the
// row and in the face of AutoStop and AutoStart, clear of every designed control.
constexpr ControlDesign runsButtonDesign { "runsButton",
    QT_TRANSLATE_NOOP("Form1", "Runs and chart"), fromTwips(7920, 7920, 2160, 495), 12, true };
constexpr const char* runsButtonDescription
    = QT_TRANSLATE_NOOP("Form1", "Opens the chart and the histogram of the runs");

QString translated(const char* text)
{
    return QCoreApplication::translate("Form1", text);
}

// Events after which the window may stand on another pixel density: its first showing (it was
// built for the primary screen), a move to another screen, and on newer Qt a density change.
bool mayChangeDevicePixelRatio(const QEvent* event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    if (event->type() == QEvent::DevicePixelRatioChange)
        return true;
#endif
    return event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::Show;
}

} // namespace

Form1::Form1(CuePlayer& cues, RandomSource& random, TimeOfDay& clock, QWidget* parent)
    : QWidget(parent, form1Flags)
    , experiment_(*this, cues, random, clock)
    , ownTimers_(std::make_unique<SwitchedRunTimers>(this))
{
    build(*ownTimers_);
}

Form1::Form1(
    CuePlayer& cues, RandomSource& random, TimeOfDay& clock, RunTimers& timers, QWidget* parent)
    : QWidget(parent, form1Flags)
    , experiment_(*this, cues, random, clock)
{
    build(timers);
}

Form1::~Form1()
{
    timers_->setTickHandler({});
    delete form2_;
}

void Form1::build(RunTimers& timers)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(translated(form1::caption));
    setWindowIcon(pictureIcon(QStringLiteral(":/icon.png")));
    setFont(designFont(11.25));
    setGeometry(form1::clientArea);
    // The content scales up only: a smaller window would cut it off.
    setMinimumSize(form1::clientArea.size());
    forbidWindowButtons(this);

    buildTitleStrip();
    table_ = new TallyTable(this);
    coin_ = std::make_unique<Coin>(this);
    buildButtons();
    buildRunsButton();
    auto* fit = new ScaleToFit(this, form1::clientArea.size());
    connect(fit, &ScaleToFit::rescaled, this, &Form1::rescaled);
    timers_ = &timers;
    timers_->setTickHandler([this](Timer t) { experiment_.onTimer(t); });
    experiment_.Form1_Load();
}

Form2* Form1::helpWindow() const
{
    return form2_;
}

void Form1::buildTitleStrip()
{
    auto* title = new QLabel(this);
    styleCell(title, QString::fromUtf8(form1::title.name), form1::title.rect,
        translated(form1::title.text), form1::title.points);
    title->setFont(designFont(form1::title.points, form1::title.bold));
    title->setAutoFillBackground(true);
    setColour(title, QPalette::Window, form1::cyan);

    auto* line = new QWidget(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setGeometry(form1::line1);
    line->setAutoFillBackground(true);
    setColour(line, QPalette::Window, Qt::black);
}

void Form1::buildButtons()
{
    for (int i = 0; i < buttonCount; ++i) {
        const auto b = static_cast<Button>(i + 1);
        const ControlDesign& design = form1::buttons[static_cast<std::size_t>(i)];
        auto* button = new CommandButton(translated(design.text), this);
        button->setObjectName(QString::fromUtf8(design.name));
        button->setGeometry(design.rect);
        button->setFont(designFont(design.points, design.bold));
        button->setAutoDefault(false);
        button->setEnabled(orders::enabledAtLoad[static_cast<std::size_t>(i)]);
        if (const char* description = form1::buttonDescriptions[static_cast<std::size_t>(i)])
            button->setAccessibleDescription(translated(description));
        if (form1::isShownButton(b)) {
            connect(button, &QPushButton::clicked, this, [this, b] { experiment_.click(b); });
        } else {
            button->hide();
            button->setFocusPolicy(Qt::NoFocus);
        }
        command_[static_cast<std::size_t>(i)] = button;
    }
    for (std::size_t i = 1; i < form1::tabOrder.size(); ++i)
        setTabOrder(command(form1::tabOrder[i - 1]), command(form1::tabOrder[i]));
    command(form1::tabOrder.front())->setFocus();
}

void Form1::buildRunsButton()
{
    runsButton_ = new CommandButton(translated(runsButtonDesign.text), this);
    runsButton_->setObjectName(QString::fromUtf8(runsButtonDesign.name));
    runsButton_->setGeometry(runsButtonDesign.rect);
    runsButton_->setFont(designFont(runsButtonDesign.points, runsButtonDesign.bold));
    runsButton_->setAutoDefault(false);
    runsButton_->setAccessibleName(translated(runsButtonDesign.text));
    runsButton_->setAccessibleDescription(translated(runsButtonDescription));
    // Made after the designed buttons, it comes after them in the tab order, which stays theirs.
}

void Form1::rescaled(qreal scale)
{
    // Fonts grow in whole pixels and not quite in step with the cells, so every caption is
    // fitted to its cell again; the coin is drawn afresh for its new size.
    for (QLabel* label : findChildren<QLabel*>()) {
        if (label->frameShape() == QFrame::Box)
            setCellText(label, label->text());
    }
    table_->rescale(scale);
    coin_->refreshPictures(devicePixelRatioF());
    for (QPushButton* button : command_)
        static_cast<CommandButton*>(button)->setFocusRingWidth(qRound(scale));
    static_cast<CommandButton*>(runsButton_)->setFocusRingWidth(qRound(scale));
}

void Form1::setButtonEnabled(Button button, bool enabled)
{
    const bool focused = focusWidget() == command(button);
    command(button)->setEnabled(enabled);
    // A disabled button hands the focus on along the tab order; the runs button, last in it,
    // passes it on to the designed button that would have had it, so that AutoStart still
    // leaves the focus on AutoStop.
    if (focused && focusWidget() == runsButton_)
        focusNextChild();
}

bool Form1::isButtonEnabled(Button button) const
{
    return command(button)->isEnabled();
}

void Form1::setTimerEnabled(Timer timer, bool enabled)
{
    timers_->setEnabled(timer, enabled);
}

void Form1::setCoinVisible(int k, bool visible)
{
    coin_->setVisible(k, visible);
}

void Form1::setLabmeCaption(int k, const std::string& caption)
{
    table_->setFaceCaption(k, QString::fromStdString(caption));
}

void Form1::setTmCaption(int k, const std::string& caption)
{
    table_->setChangeCaption(k, QString::fromStdString(caption));
}

void Form1::setLabmeForeColor(int k, Rgb colour)
{
    table_->setFaceColour(k, QColor(colour.r, colour.g, colour.b));
}

void Form1::showHelpWindow()
{
    if (!form2_)
        form2_ = new Form2();
    bringToFront(form2_);
}

BoxAnswer Form1::showExitBox()
{
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::translate("Exit", "Morvane"),
        QCoreApplication::translate("Exit", "This software will exit."), QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("exitBox"));
    forbidWindowButtons(&box);
    return box.exec() == QMessageBox::Ok ? BoxAnswer::Ok : BoxAnswer::Other;
}

void Form1::endProgram()
{
    if (ending_)
        return;
    ending_ = true;
    delete form2_;
    hide();
    QCoreApplication::exit(0);
}

bool Form1::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && !ending_)
        experiment_.Form1_Activate();
    if (event->type() == QEvent::Show && !shown_) {
        shown_ = true;
        // Queued, so that it runs once the event loop has handled what showing brought.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!ending_)
                    experiment_.Form1_Shown();
            },
            Qt::QueuedConnection);
    }
    if (mayChangeDevicePixelRatio(event) && coin_)
        coin_->refreshPictures(devicePixelRatioF());
    return QWidget::event(event);
}

void Form1::closeEvent(QCloseEvent* event)
{
    if (ending_) {
        event->accept();
        return;
    }
    // A close the program or the session asks for (quit, logout) ends the program at once, so
    // that nothing keeps a logout waiting; one from the window manager (its close button,
    // Alt+F4) is a click on Exit, which a run disables.
    if (!event->spontaneous() || qApp->isSavingSession()) {
        event->accept();
        experiment_.endProgram();
        return;
    }
    event->ignore();
    experiment_.Form1_CloseRequest();
}

} // namespace morvane

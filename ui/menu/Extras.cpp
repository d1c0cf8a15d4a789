/*
 * Gives the main window its extra commands. Shortcuts and menu entries both end in run(), which
 * hands each command to its own method; the runs window's buttons reach those methods directly.
 * The runs are gathered in history_, which observes the main window and passes each change on to
 * the runs window if there is one. The menu and the runs window are made on first use, so code
 * that touches them checks for null or builds them first. The main window must outlive this
 * object, whose destructor still calls it.
 */
#include "menu/Extras.h"

#include "common/CopyNotice.h"
#include "desktop/WindowActivation.h"
#include "main/Form1.h"
#include "main/RunCopy.h"
#include "runs/RunsFile.h"
#include "runs/RunsPage.h"
#include "runs/RunsWindow.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QShortcut>

namespace morvane {

namespace {

struct CommandDesign {
    const char* text;
    const char* description;
};

// In menu order, indexed by Extras::Command.
constexpr std::array<CommandDesign, Extras::commandCount> commands { {
    { QT_TRANSLATE_NOOP("Extras", "&Runs window"),
        QT_TRANSLATE_NOOP("Extras", "Opens the chart and the histogram of the runs") },
    { QT_TRANSLATE_NOOP("Extras", "&Copy the run"),
        QT_TRANSLATE_NOOP("Extras", "Copies the table's tosses for a spreadsheet") },
    { QT_TRANSLATE_NOOP("Extras", "&Save the runs..."),
        QT_TRANSLATE_NOOP("Extras", "Saves the kept runs and the current one as a CSV file") },
    { QT_TRANSLATE_NOOP("Extras", "&Print..."),
        QT_TRANSLATE_NOOP("Extras", "Prints the current run's table and the chart on one page") },
    { QT_TRANSLATE_NOOP("Extras", "&Full screen"),
        QT_TRANSLATE_NOOP("Extras", "Shows the window on the whole screen, or as before") },
    { QT_TRANSLATE_NOOP("Extras", "S&ound"),
        QT_TRANSLATE_NOOP("Extras", "Plays the chimes, or keeps the room quiet") },
} };

// The context has to match the one in the QT_TRANSLATE_NOOP marks, or the lookup finds nothing and
// gives back the source text.
QString translated(const char* text)
{
    return QCoreApplication::translate("Extras", text);
}

std::size_t at(Extras::Command command)
{
    return static_cast<std::size_t>(command);
}

} // namespace

Extras::Extras(Form1& form1, SwitchableCues& cues, TimeOfDay& clock)
    : QObject(nullptr)
    , form1_(form1)
    , cues_(cues)
    , clock_(clock)
    , runCopy_(form1.findChild<RunCopy*>())
{
    setObjectName(QStringLiteral("extras"));
    // The main window keeps a pointer to a member of this object, which the destructor takes back.
    form1_.setRunObserver(&history_);
    history_.setListener([this](RunHistory::Change change) {
        if (runs_)
            runs_->historyChanged(change);
    });
    // Looked up once above, so a RunCopy has to be in the main window already; without one,
    // copying does nothing.
    if (runCopy_)
        connect(runCopy_, &RunCopy::copied, this, &Extras::showCopied);

    // Copy and F11 have their shortcuts already; the others come here, for the main window.
    for (const Command c : { Command::RunsWindow, Command::Save, Command::Print, Command::Sound }) {
        auto* key = new QShortcut(shortcut(c), &form1_);
        connect(key, &QShortcut::activated, this, [this, c] { run(c); });
    }
    for (const QKeySequence& key :
        { QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10) }) {
        auto* open = new QShortcut(key, &form1_);
        connect(open, &QShortcut::activated, this, [this] {
            // The menu opens at the lower left corner of the focused widget: one 30 pixels high
            // gives the point (0, 30) in its own coordinates.
            QWidget* focus = form1_.focusWidget() ? form1_.focusWidget() : &form1_;
            popupMenu(focus->mapToGlobal(QPoint(0, focus->height())));
        });
    }
    form1_.installEventFilter(this);
}

// The runs window has no parent to delete it and was given history_, so it goes here, before the
// members do. The QPointer is null if the window is already gone, and deleting null does nothing.
Extras::~Extras()
{
    form1_.setRunObserver(nullptr);
    delete runs_;
}

// Serves both the live shortcuts and the keys shown in the menu, so the two agree; a value outside
// the enum gives an empty sequence.
QKeySequence Extras::shortcut(Command command)
{
    switch (command) {
    case Command::RunsWindow:
        return QKeySequence(Qt::CTRL | Qt::Key_R);
    case Command::Copy:
        return QKeySequence(QKeySequence::Copy);
    case Command::Save:
        return QKeySequence(QKeySequence::Save);
    case Command::Print:
        return QKeySequence(QKeySequence::Print);
    case Command::FullScreen:
        return QKeySequence(Qt::Key_F11);
    case Command::Sound:
        return QKeySequence(Qt::CTRL | Qt::Key_M);
    }
    return {};
}

void Extras::run(Command command)
{
    switch (command) {
    case Command::RunsWindow:
        showRunsWindow();
        break;
    case Command::Copy:
        copyRun();
        break;
    case Command::Save:
        saveRuns();
        break;
    case Command::Print:
        printRuns();
        break;
    case Command::FullScreen:
        toggleFullScreen();
        break;
    case Command::Sound:
        setSoundOn(!cues_.isOn());
        break;
    }
}

void Extras::showRunsWindow()
{
    // The QPointer turns null if the window is destroyed, and the next call then makes and
    // connects a new one; a window merely hidden is reused.
    if (!runs_) {
        runs_ = new RunsWindow(history_);
        runs_->setWindowIcon(form1_.windowIcon());
        connect(runs_, &RunsWindow::quickRunsAsked, this, &Extras::addQuickRuns);
        connect(runs_, &RunsWindow::saveAsked, this, &Extras::saveRuns);
        connect(runs_, &RunsWindow::printAsked, this, &Extras::printRuns);
    }
    bringToFront(runs_);
}

void Extras::copyRun()
{
    if (runCopy_)
        runCopy_->copy();
}

void Extras::saveRuns()
{
    // Qualified, because the member of the same name hides the free function.
    morvane::saveRuns(history_, activeWindow());
}

void Extras::printRuns()
{
    morvane::printRuns(history_, activeWindow());
}

void Extras::toggleFullScreen()
{
    // Flips the one bit and keeps the others, so a maximized window comes back maximized.
    form1_.setWindowState(form1_.windowState() ^ Qt::WindowFullScreen);
}

void Extras::setSoundOn(bool on)
{
    cues_.setOn(on);
    // Before the menu is first built there is no action to tick; popupMenu() sets the tick later.
    // setChecked() does not emit triggered, so this does not call run() again.
    if (QAction* sound = actions_[at(Command::Sound)])
        sound->setChecked(on);
}

void Extras::addQuickRuns()
{
    // The program's own generator, seeded once from the time of day as the main window's is,
    // but an instance of its own, so that the run on the table draws what it would have drawn.
    if (!quickSeeded_) {
        quickRandom_.reseed(clock_.secondsSinceMidnight());
        quickSeeded_ = true;
    }
    history_.addQuickRuns(quickRandom_);
}

void Extras::popupMenu(const QPoint& globalPos)
{
    buildMenu();
    // Both states can change while the menu is closed, so the ticks are set afresh each time.
    actions_[at(Command::FullScreen)]->setChecked(form1_.windowState() & Qt::WindowFullScreen);
    actions_[at(Command::Sound)]->setChecked(cues_.isOn());
    menu_->popup(globalPos);
}

void Extras::buildMenu()
{
    if (menu_)
        return;
    menu_ = new QMenu(&form1_);
    menu_->setObjectName(QStringLiteral("extrasMenu"));
    menu_->setAccessibleName(translated(QT_TRANSLATE_NOOP("Extras", "Commands")));
    for (int i = 0; i < commandCount; ++i) {
        const auto c = static_cast<Command>(i);
        const CommandDesign& design = commands[static_cast<std::size_t>(i)];
        if (c == Command::FullScreen)
            menu_->addSeparator();
        QAction* action = menu_->addAction(translated(design.text));
        action->setObjectName(QStringLiteral("command%1").arg(i + 1));
        // Shown in the menu and read by a screen reader; it acts only while the menu is open, the
        // window's own shortcuts act the rest of the time.
        action->setShortcut(shortcut(c));
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setToolTip(translated(design.description));
        action->setStatusTip(translated(design.description));
        action->setCheckable(c == Command::FullScreen || c == Command::Sound);
        connect(action, &QAction::triggered, this, [this, c] { run(c); });
        actions_[static_cast<std::size_t>(i)] = action;
    }
}

void Extras::showCopied(int tosses)
{
    if (!notice_)
        notice_ = new CopyNotice(&form1_);
    notice_->showNotice(tosses == 1
            ? translated(QT_TRANSLATE_NOOP("Extras", "Copied 1 toss"))
            : translated(QT_TRANSLATE_NOOP("Extras", "Copied %1 tosses")).arg(tosses));
}

QWidget* Extras::activeWindow() const
{
    QWidget* active = QApplication::activeWindow();
    return active ? active : &form1_;
}

// Takes the context-menu events that reach the main window itself; returning true ends them here,
// and the rest go on as usual.
bool Extras::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &form1_ && event->type() == QEvent::ContextMenu) {
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        popupMenu(menuEvent->globalPos());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace morvane

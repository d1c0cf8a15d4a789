#include "menu/Commands.h"

#include "RunsTable.h"
#include "common/CopyNotice.h"
#include "common/ScaleToFit.h"
#include "common/TallyWords.h"
#include "desktop/WindowActivation.h"
#include "help/Form2.h"
#include "help/HelpText.h"
#include "main/Form1.h"
#include "runs/LessonsDialog.h"
#include "runs/LowestHistogram.h"
#include "runs/RunsFile.h"
#include "runs/RunsOpen.h"
#include "runs/RunsPage.h"
#include "runs/RunsWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QWindow>

namespace morvane {

namespace {

// A command's keys: one of the platform's standard ones, or a key with its modifiers.
struct Keys {
    constexpr Keys() = default;
    constexpr Keys(QKeySequence::StandardKey key)
        : standard(key)
    {
    }
    constexpr Keys(QKeyCombination key)
        : combination(key)
    {
    }
    QKeySequence sequence() const
    {
        if (standard != QKeySequence::UnknownKey)
            return QKeySequence(standard);
        return combination.key() != Qt::Key_unknown ? QKeySequence(combination) : QKeySequence();
    }
    QKeySequence::StandardKey standard = QKeySequence::UnknownKey;
    QKeyCombination combination;
};

} // namespace

struct Commands::Row {
    const char* name; // the action's object name
    const char* text; // in the menu, on a button
    const char* toolTip; // a menu item's tip and status, a button's description
    Keys keys;
    unsigned windows; // where it acts, a set of Window
    int menuGroup; // its group in the main window's menu, apart from the next; 0: not listed
    // What it does in `window`, the one the action acts in.
    void (*handler)(Commands& commands, QWidget* window);
    // For a checkable command, whether it is on; null for the others.
    bool (*checked)(const Commands& commands, QWidget* window) = nullptr;
};

// Every command, in menu order.
const Commands::Row Commands::rows[] {
    { "runsWindow", QT_TRANSLATE_NOOP("morvane::Commands", "&Runs window"),
        QT_TRANSLATE_NOOP("morvane::Commands", "Opens the chart and the histogram of the runs"),
        QKeyCombination(Qt::CTRL, Qt::Key_R), Main, 1,
        [](Commands& c, QWidget*) { c.showRunsWindow(); } },
    { "copyRun", QT_TRANSLATE_NOOP("morvane::Commands", "&Copy the run"),
        QT_TRANSLATE_NOOP("morvane::Commands", "Copies the table's tosses for a spreadsheet"),
        QKeySequence::Copy, Main, 1, [](Commands& c, QWidget* window) { c.copyRun(window); } },
    { "openRuns", QT_TRANSLATE_NOOP("morvane::Commands", "&Open runs..."),
        QT_TRANSLATE_NOOP("morvane::Commands", "Adds the runs of saved CSV files to the kept ones"),
        QKeySequence::Open, Main | Runs, 1,
        [](Commands& c, QWidget* window) { RunsOpen::choose(c.history_, window); } },
    { "saveRuns", QT_TRANSLATE_NOOP("morvane::Commands", "&Save the runs..."),
        QT_TRANSLATE_NOOP(
            "morvane::Commands", "Saves the kept runs and the current one as a CSV file"),
        QKeySequence::Save, Main | Runs, 1,
        [](Commands& c, QWidget* window) { saveRuns(c.history_, window); } },
    { "printRuns", QT_TRANSLATE_NOOP("morvane::Commands", "&Print..."),
        QT_TRANSLATE_NOOP("morvane::Commands",
            "Prints the chart, the histogram and the coins to bring on one page"),
        QKeySequence::Print, Main | Runs, 1,
        [](Commands& c, QWidget* window) {
            // The coins the runs window shows, as the teacher chose them; without it, where
            // the runs first reach 90 %, as the window would start.
            const int coins
                = c.runs_ ? c.runs_->histogram()->coins() : c.history_.tally().coinsFor(90);
            RunsPage::print(c.history_, coins, window);
        } },
    { "fullScreen", QT_TRANSLATE_NOOP("morvane::Commands", "&Full screen"),
        QT_TRANSLATE_NOOP(
            "morvane::Commands", "Shows the window on the whole screen, or as before"),
        QKeyCombination(Qt::Key_F11), Main | Runs | Help, 2,
        [](Commands&, QWidget* window) { ScaleToFit::toggleFullScreen(window); },
        [](const Commands&, QWidget* window) { return window->isFullScreen(); } },
    { "sound", QT_TRANSLATE_NOOP("morvane::Commands", "S&ound"),
        QT_TRANSLATE_NOOP("morvane::Commands", "Plays the chimes, or keeps the room quiet"),
        QKeyCombination(Qt::CTRL, Qt::Key_M), Main, 2,
        [](Commands& c, QWidget*) { c.setSoundOn(!c.cues_.isOn()); },
        [](const Commands& c, QWidget*) { return c.cues_.isOn(); } },
    // The Menu key comes as a context-menu event of its own; Shift+F10 is made into the same.
    { "commandsMenu", QT_TRANSLATE_NOOP("morvane::Commands", "Commands"), nullptr,
        QKeyCombination(Qt::SHIFT, Qt::Key_F10), Main, 0,
        [](Commands&, QWidget* window) { openMenuFromKeyboard(window); } },
    { "quickRuns", QT_TRANSLATE_NOOP("morvane::Commands", "100 &quick runs"),
        QT_TRANSLATE_NOOP(
            "morvane::Commands", "Adds 100 runs of 100 tosses each, without animation"),
        {}, Runs, 0, [](Commands& c, QWidget*) { c.addQuickRuns(); } },
    { "lessons", QT_TRANSLATE_NOOP("morvane::Commands", "&Earlier lessons..."),
        QT_TRANSLATE_NOOP(
            "morvane::Commands", "Lists the lessons kept on this computer and reopens one"),
        {}, Runs, 0, [](Commands& c, QWidget* window) { c.reopenLesson(window); } },
    { "clearRuns", QT_TRANSLATE_NOOP("morvane::Commands", "C&lear the kept runs..."),
        QT_TRANSLATE_NOOP("morvane::Commands",
            "Starts a fresh lesson; the cleared runs stay among the earlier lessons"),
        {}, Runs, 0, [](Commands& c, QWidget* window) { c.clearRuns(window); } },
    { "closeWindow", QT_TRANSLATE_NOOP("morvane::Commands", "Close"),
        QT_TRANSLATE_NOOP("morvane::Commands", "Closes the window"),
        QKeyCombination(Qt::Key_Escape), Runs | Help, 0,
        [](Commands&, QWidget* window) { window->close(); } },
    { "copyHelp", QT_TRANSLATE_NOOP("morvane::Commands", "Copy the help text"), nullptr,
        QKeySequence::Copy, Help, 0,
        [](Commands&, QWidget* window) {
            QGuiApplication::clipboard()->setText(helpLines().join(QLatin1Char('\n')) + u'\n');
            CopyNotice::over(window)->showHelpCopied();
        } },
};

namespace {

QWidget* windowOf(QWindow* window)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == window)
            return widget;
    }
    return nullptr;
}

} // namespace

Commands::Commands(
    Form1& form1, RunHistory& history, SwitchableCues& cues, TimeOfDay& clock, Journal* journal)
    : QObject(nullptr)
    , form1_(form1)
    , history_(history)
    , cues_(cues)
    , clock_(clock)
    , journal_(journal)
{
    setObjectName(QStringLiteral("commands"));
    listener_ = history_.addListener([this](RunHistory::Change change) {
        if (runs_) {
            runs_->historyChanged(change);
            tellJournalFailure();
        }
    });
    addActions(&form1_, Main);
    // The main window's own way to the runs window; the window is built before the commands.
    connect(form1_.runsButton(), &QPushButton::clicked, action("runsWindow"), &QAction::trigger);
    // A right click, the Menu key and Shift+F10 all come as a context-menu event, to the widget
    // under the pointer or with the focus, and from there to the window.
    form1_.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&form1_, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& pos) { popupMenu(form1_.mapToGlobal(pos)); });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &Commands::equipHelpWindow);
}

Commands::~Commands()
{
    history_.removeListener(listener_);
    delete runs_;
}

void Commands::addActions(QWidget* window, Window place)
{
    for (const Row& row : rows) {
        if (!(row.windows & place))
            continue;
        auto* action = new QAction(tr(row.text), window);
        action->setObjectName(QString::fromLatin1(row.name));
        action->setShortcut(row.keys.sequence());
        if (row.toolTip) {
            action->setToolTip(tr(row.toolTip));
            action->setStatusTip(action->toolTip());
        }
        action->setCheckable(row.checked != nullptr);
        connect(action, &QAction::triggered, this,
            [this, &row, window] { row.handler(*this, window); });
        window->addAction(action);
    }
}

QAction* Commands::action(const char* name, QWidget* window) const
{
    return (window ? window : &form1_)
        ->findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

void Commands::equipHelpWindow(QWindow* focused)
{
    auto* help = qobject_cast<Form2*>(windowOf(focused));
    if (help && !action("closeWindow", help))
        addActions(help, Help);
}

void Commands::popupMenu(const QPoint& globalPos)
{
    buildMenu();
    for (const Row& row : rows) {
        if (row.menuGroup > 0 && row.checked)
            action(row.name)->setChecked(row.checked(*this, &form1_));
    }
    // The window's text font at the window's scale, so that on a projector the menu reads from
    // as far as the table does.
    menu_->setFont(form1_.font());
    menu_->popup(globalPos);
}

void Commands::buildMenu()
{
    if (menu_)
        return;
    menu_ = new QMenu(&form1_);
    menu_->setObjectName(QStringLiteral("commandsMenu"));
    menu_->setAccessibleName(action("commandsMenu")->text());
    int group = 0;
    for (const Row& row : rows) {
        if (row.menuGroup == 0)
            continue;
        if (group != 0 && row.menuGroup != group)
            menu_->addSeparator();
        group = row.menuGroup;
        menu_->addAction(action(row.name));
    }
}

void Commands::showRunsWindow()
{
    if (!runs_) {
        // A window of the main window's: the window manager keeps it above the main window,
        // which every click on AutoStart or Init would otherwise raise over it.
        runs_ = new RunsWindow(history_, &form1_);
        runs_->setWindowIcon(form1_.windowIcon());
        addActions(runs_, Runs);
        runs_->useActions(runs_->actions());
        runs_->placeBeside(form1_);
        // After the drop has ended: the Open's dialogs must not hold up the drag.
        connect(
            runs_, &RunsWindow::filesDropped, this,
            [this](const QStringList& paths) { RunsOpen::open(history_, paths, runs_); },
            Qt::QueuedConnection);
    }
    bringToFront(runs_);
    tellJournalFailure();
}

void Commands::copyRun(QWidget* window)
{
    const Run& run = history_.current();
    QGuiApplication::clipboard()->setText(
        QString::fromStdString(runsTable(TallyWords::tableWords(), { &run }, tabSeparated)));
    CopyNotice::over(window)->showTossesCopied(run.tosses());
}

void Commands::setSoundOn(bool on)
{
    cues_.setOn(on);
    action("sound")->setChecked(on);
}

void Commands::openMenuFromKeyboard(QWidget* window)
{
    // Where Qt puts the Menu key's event: the middle of the focused widget's text cursor, which
    // for a button is its middle.
    QWidget* focus = window->focusWidget() ? window->focusWidget() : window;
    const QPoint pos = focus->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, pos, focus->mapToGlobal(pos));
    QCoreApplication::sendEvent(focus, &event);
}

void Commands::addQuickRuns()
{
    // The program's own generator, seeded once from the time of day as the main window's is,
    // but an instance of its own, so that the run on the table draws what it would have drawn.
    if (!quickSeeded_) {
        quickRandom_.reseed(clock_.secondsSinceMidnight());
        quickSeeded_ = true;
    }
    history_.addQuickRuns(quickRandom_);
}

void Commands::reopenLesson(QWidget* window)
{
    LessonsDialog dialog(journal_ ? journal_->earlierLessons() : std::vector<Lesson> {}, window);
    if (dialog.exec() != QDialog::Accepted || !dialog.chosen())
        return;
    // Read again: the list may have been open for a while.
    Lesson lesson = readLesson(dialog.chosen()->path);
    if (lesson.readable)
        history_.addOpenedRuns(std::move(lesson.runs));
}

void Commands::clearRuns(QWidget* window)
{
    if (!history_.kept().empty()
        && LessonsDialog::confirmClear(window, static_cast<int>(history_.kept().size())))
        history_.clearKept();
}

void Commands::tellJournalFailure()
{
    // Once, in the runs window, never in a box that would stop the class.
    if (failureTold_ || !journal_ || !runs_ || !runs_->isVisible() || !journal_->failed())
        return;
    runs_->showNotice(LessonsDialog::failureNotice(journal_->failure()));
    failureTold_ = true;
}

} // namespace morvane

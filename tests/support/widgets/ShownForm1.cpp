/*
 * Builds the main window on test fakes, wires run history and commands to it, and plays tosses
 * through its buttons. tryOpenForm1 calls closeForm1, then show; playFaces needs the virtual clock
 * that Timers::Virtual creates.
 */
#include "ShownForm1.h"

#include "RunHistory.h"
#include "common/SourcePlurals.h"
#include "menu/Commands.h"

namespace morvane::test {

ShownForm1::ShownForm1()
    : history_(std::make_unique<RunHistory>())
{
    // "1 run", not "1 runs", as the program says it under every locale.
    installSourcePlurals(*QCoreApplication::instance());
}

ShownForm1::~ShownForm1()
{
    closeForm1();
}

void ShownForm1::closeForm1()
{
    // Commands was built on the window, so it goes first; the history is emptied in place once no
    // window reports to it.
    commands_.reset();
    form_.reset();
    *history_ = RunHistory();
    switchable_.setOn(true);
}

bool ShownForm1::show(
    std::unique_ptr<Form1> form, Shown until, int deadlineMs, const BeforeShowing& beforeShowing)
{
    // Called directly, show keeps the runs already in the history.
    commands_.reset();
    form_ = std::move(form);
    // As the program wires them (app/Startup.h).
    form_->setRunObserver(history_.get());
    commands_ = std::make_unique<Commands>(*form_, *history_, switchable_, clock_);
    if (beforeShowing)
        beforeShowing(*form_);
    return showWindow(*form_, until, deadlineMs);
}

bool ShownForm1::playFaces(const QString& faces)
{
    if (faces.isEmpty())
        return true;
    // Any character but 表 draws 0.75, and draws still queued are used first.
    for (const QChar face : faces)
        random_.draws.push_back(face == u'表' ? 0.25f : 0.75f);
    // tossNo is the column the next toss fills: at 4, two faces end in column 5.
    const int last = form_->experiment().state().tossNo + int(faces.size()) - 1;
    QTest::mouseClick(button("Command4"), Qt::LeftButton);
    const bool made = timers_->runUntil(
        [&] { return !cell(QStringLiteral("Labme(%1)").arg(last))->text.isEmpty(); });
    if (button("Command5")->isEnabled())
        QTest::mouseClick(button("Command5"), Qt::LeftButton);
    if (!made)
        qWarning("toss %d never landed", last);
    return made && timers_->nextDue() == -1;
}

std::vector<int> ShownForm1::tableBalances() const
{
    std::vector<int> balances;
    for (int k = 1; k <= tossesPerRun; ++k) {
        const QString text = cell(QStringLiteral("tm(%1)").arg(k))->text.trimmed();
        // Columns fill from the left, so the first blank ends the list.
        if (text.isEmpty())
            break;
        balances.push_back(text.toInt());
    }
    return balances;
}

RunsWindow* ShownForm1::openRunsWindow()
{
    commands_->action("runsWindow")->trigger();
    return commands_->runsWindow();
}

} // namespace morvane::test

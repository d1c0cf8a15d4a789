/*
 * Exercises the list of earlier lessons, the clearing of kept runs and the notice of a failed
 * journal, by clicking the real widgets over journals in a temporary folder. Apart from the test
 * of the Japanese texts, a test first prepares the folder if it needs to, then calls
 * openWithJournal, which ties a Journal to history_ and hands it to Commands. A modal dialog holds
 * up the click that opens it, so answerNextModal has to be armed before that click and works from
 * inside the dialog's event loop. Outcomes are read back from history_, from the journal or from
 * the window's labels.
 */
#include "Journal.h"
#include "ShownForm1.h"
#include "WidgetTestMain.h"
#include "menu/Commands.h"
#include "runs/LessonsDialog.h"
#include "runs/RunsWindow.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <QTreeWidget>
#include <QtTest>
#include <fstream>
#include <functional>
#include <memory>

using namespace morvane;

namespace {

// Runs `answer` on the next modal dialog, once.
void answerNextModal(std::function<void(QWidget*)> answer)
{
    // The timer has no parent and outlives this call; it frees itself once it has answered. It
    // must be started before the modal opens, because the opening call does not return until the
    // dialog closes.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, answer = std::move(answer)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // Stopping first keeps the answer from running twice should it spin an event loop of its
        // own. The deletion is deferred because the timer's connection owns this running lambda,
        // and with it the answer.
        poll->stop();
        poll->deleteLater();
        answer(modal);
    });
    poll->start();
}

QStringList rowsOf(const QTreeWidget* list)
{
    QStringList rows;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = list->topLevelItem(row);
        // One string a row, such as "2027-01-03|10:40|1 run"; the suffix is added only to a row
        // that cannot be chosen, so a single comparison covers the text, the order and the enabled
        // state.
        rows << item->text(0) + u'|' + item->text(1) + u'|' + item->text(2)
                + (item->flags() & Qt::ItemIsEnabled ? QString() : QStringLiteral("|disabled"));
    }
    return rows;
}

// The faces of the kept runs, "表" for a front, one run a line.
QStringList keptFaces(const RunHistory& history)
{
    QStringList runs;
    for (const Run& run : history.kept()) {
        QString faces;
        for (const std::int8_t face : run.faces)
            faces += face == 1 ? u'表' : u'裏';
        runs << faces;
    }
    return runs;
}

} // namespace

class RunsLessonsTest : public QObject, protected test::ShownForm1 {
    Q_OBJECT

    QTemporaryDir dir_;
    // Commands holds this as a plain pointer, so it must outlive commands_.
    std::unique_ptr<Journal> journal_;

    QString folder() const { return dir_.path() + QStringLiteral("/morvane"); }

    // The main window on the virtual clock with its commands wired to a journal in `path`, as
    // the program wires them.
    void openWithJournal(const QString& path)
    {
        openForm1OnVirtualClock();
        // Opening the form has already given it commands without this journal. They go first, and
        // then the actions left on the form, so that the second Commands does not add its own
        // beside them. The journal is made before Commands, which takes its address.
        commands_.reset();
        qDeleteAll(form_->actions());
        journal_ = std::make_unique<Journal>(*history_, path.toStdString());
        commands_
            = std::make_unique<Commands>(*form_, *history_, switchable_, clock_, journal_.get());
    }

    // Plays the faces and keeps the run with Init.
    [[nodiscard]] bool keep(const QString& faces)
    {
        if (!playFaces(faces))
            return false;
        QTest::mouseClick(button("Command2"), Qt::LeftButton);
        // True only when the table is left with a fresh run: no tosses on it, and not one of the
        // kept runs.
        return history_->currentKeptIndex() < 0 && history_->current().empty();
    }

    // A lesson written by an earlier program: its runs, begun at `createdMs`.
    void writeLesson(std::int64_t createdMs, const std::vector<std::string>& runs)
    {
        RunHistory history;
        // The journal gets a clock that stands still at `createdMs`, which dates the lesson. It is
        // attached to this local history before the first toss, so what happens to the history
        // below is what it records.
        Journal earlier(history, folder().toStdString(), [createdMs] { return createdMs; });
        for (const std::string& faces : runs) {
            // 'F' lands as 1 and any other letter as 2, so "FBBF" becomes 1, 2, 2, 1 and shows as
            // 表裏裏表. Toss numbers count from 1 and start over after runCleared has ended the run.
            for (const char face : faces)
                history.tossLanded(history.current().tosses() + 1, face == 'F' ? 1 : 2);
            history.runCleared();
        }
    }

    QPushButton* runsButton(const char* name) const
    {
        return commands_->runsWindow()->findChild<QPushButton*>(QString::fromLatin1(name));
    }

private slots:
    void init() { QVERIFY(dir_.isValid()); }
    void cleanup()
    {
        // Torn down in the reverse of the order in openWithJournal: Commands points to the
        // journal, and the journal was built on the form's history.
        commands_.reset();
        journal_.reset();
        closeForm1();
        // The temporary directory is shared by all the tests of this class, so journals left here
        // would turn up in the next test's list.
        QDir(folder()).removeRecursively();
        // One test puts a plain file at this path, which removeRecursively does not touch; when it
        // was a folder, this call finds nothing to remove.
        QFile::remove(folder());
    }

    // The journals of the folder, the newest first, with their time and number of runs, an
    // unreadable one named; the one chosen reopens toss for toss.
    void earlierLessonsAreListedAndReopened()
    {
        // 2027-01-02 09:05 and 2027-01-03 10:40, UTC (the test runs with TZ=UTC).
        writeLesson(1'798'880'700'000, { "FBBF", "BBF" });
        writeLesson(1'798'972'800'000, { "F" });
        // Its content gives no date, yet the row expected below says 2027-01-03 12:00, as the
        // file's name does. That makes it the newest of the three, ahead of 10:40 on the same day.
        std::ofstream(folder().toStdString() + "/lesson-20270103-120000-000-99-0.journal")
            << "PK\x03\x04 not a journal";
        openWithJournal(folder());
        QVERIFY(openRunsWindow());
        QVERIFY(runsButton("lessons")->isVisible());
        QCOMPARE(runsButton("lessons")->text(), QStringLiteral("&Earlier lessons..."));

        QStringList rows;
        answerNextModal([&rows](QWidget* modal) {
            auto* dialog = qobject_cast<LessonsDialog*>(modal);
            QVERIFY(dialog);
            rows = rowsOf(dialog->list());
            // With the newest first, row 2 is the lesson of 2027-01-02 with its two runs; row 0 is
            // the unreadable file and row 1 the lesson of 10:40.
            dialog->list()->setCurrentItem(dialog->list()->topLevelItem(2));
            QTest::mouseClick(dialog->reopenButton(), Qt::LeftButton);
        });
        // Returns only after the dialog has closed, so `rows` is filled and the runs have joined
        // by the next line.
        QTest::mouseClick(runsButton("lessons"), Qt::LeftButton);
        QCOMPARE(rows,
            QStringList({ "2027-01-03|12:00|unreadable: lesson-20270103-120000-000-99-0.journal|"
                          "disabled",
                "2027-01-03|10:40|1 run", "2027-01-02|09:05|2 runs" }));
        QCOMPARE(keptFaces(*history_), QStringList({ "表裏裏表", "裏裏表" }));
        QVERIFY(history_->kept()[0].opened && history_->kept()[1].opened);
        // Reopened runs are not written again: there is still no journal of this lesson.
        QVERIFY(journal_->currentPath().empty());
    }

    // Clearing asks first; the cleared runs stay in their journal, so reopening it undoes the
    // clear.
    void clearedRunsReopenFromTheirJournal()
    {
        openWithJournal(folder());
        QVERIFY(openRunsWindow());
        QVERIFY(keep(QStringLiteral("表表裏")));
        QVERIFY(keep(QStringLiteral("裏表")));

        QString question;
        answerNextModal([&question](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            question = box->text();
            QTest::mouseClick(
                box->findChild<QPushButton*>(QStringLiteral("clear")), Qt::LeftButton);
        });
        QTest::mouseClick(runsButton("clearRuns"), Qt::LeftButton);
        QCOMPARE(question,
            QStringLiteral("Clear the 2 kept runs from the chart and the tally? They stay in this "
                           "lesson's journal: Earlier lessons reopens them."));
        QVERIFY(history_->kept().empty());

        answerNextModal([](QWidget* modal) {
            auto* dialog = qobject_cast<LessonsDialog*>(modal);
            QVERIFY(dialog);
            // The only journal in the folder is the one this lesson has been writing, so the
            // running lesson is listed too.
            QCOMPARE(dialog->list()->topLevelItemCount(), 1);
            QTest::mouseClick(dialog->reopenButton(), Qt::LeftButton);
        });
        QTest::mouseClick(runsButton("lessons"), Qt::LeftButton);
        QCOMPARE(keptFaces(*history_), QStringList({ "表表裏", "裏表" }));
    }

    // Cancel leaves the kept runs as they are.
    void clearCancelledKeepsTheRuns()
    {
        openWithJournal(folder());
        QVERIFY(openRunsWindow());
        QVERIFY(keep(QStringLiteral("表")));
        answerNextModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
        QTest::mouseClick(runsButton("clearRuns"), Qt::LeftButton);
        QCOMPARE(keptFaces(*history_), QStringList({ "表" }));
    }

    // A journal that cannot be written says so once, in the runs window's notice line, whether
    // the window was open when it failed or opens later; no box stops the class, and the runs
    // stay.
    void unwritableJournalIsToldOnce_data()
    {
        QTest::addColumn<bool>("openFirst");
        QTest::addRow("window open when it fails") << true;
        QTest::addRow("window opened after") << false;
    }
    void unwritableJournalIsToldOnce()
    {
        QFETCH(bool, openFirst);
        // The temporary stream closes at the end of the statement and leaves a plain file here.
        // Creating anything below it then fails with "Not a directory", the reason quoted in the
        // notice.
        std::ofstream(folder().toStdString()) << "a file where the folder should be";
        openWithJournal(folder());
        if (openFirst)
            QVERIFY(openRunsWindow());
        QVERIFY(keep(QStringLiteral("表裏表")));
        RunsWindow* window = openRunsWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* notice = window->findChild<QLabel*>(QStringLiteral("notice"));
        // Waits for the label instead of testing it at once, as the notice may come up after the
        // window is exposed.
        QTRY_VERIFY(notice->isVisible());
        QCOMPARE(notice->text(),
            QStringLiteral("The runs cannot be kept on disk (%1: Not a directory); they stay here "
                           "until the program ends.")
                .arg(folder()));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);

        window->showNotice(QString());
        // With the first notice put away, a second run is kept while the folder is still unusable.
        // Neither that nor showing the window again may bring the notice back, and both runs must
        // still be in the history.
        QVERIFY(keep(QStringLiteral("裏")));
        window->close();
        QCOMPARE(openRunsWindow(), window); // the same window, shown again
        QVERIFY(!notice->isVisible());
        QCOMPARE(keptFaces(*history_), QStringList({ "表裏表", "裏" }));
    }

    // What the dialog, the question and the notice say in Japanese.
    void textsInJapanese()
    {
        QTranslator japanese;
        QVERIFY(japanese.load(QStringLiteral(":/i18n/morvane_ja.qm")));
        QCoreApplication::installTranslator(&japanese);
        // The translator is installed for the whole application but lives on this stack. The guard
        // takes it out even when a failed check returns early, so later tests get English again.
        const auto removeTranslator
            = qScopeGuard([&japanese] { QCoreApplication::removeTranslator(&japanese); });

        Lesson readable;
        readable.createdMs = 1'798'880'700'000; // 2027-01-02 09:05 UTC
        readable.readable = true;
        // Three empty runs are enough, since the row shows only their number.
        readable.runs.resize(3);
        Lesson unreadable;
        unreadable.name = "lesson-20270102-080000-000-5-0.journal";
        unreadable.createdMs = 1'798'876'800'000;
        LessonsDialog dialog({ readable, unreadable });
        QCOMPARE(dialog.windowTitle(), QStringLiteral("以前の授業"));
        const QTreeWidgetItem* header = dialog.list()->headerItem();
        QCOMPARE(header->text(0) + u'|' + header->text(1) + u'|' + header->text(2),
            QStringLiteral("日付|時刻|実験の回数"));
        QCOMPARE(rowsOf(dialog.list()),
            QStringList({ "2027年1月2日|9:05|3回",
                "2027年1月2日|8:00|読めません：lesson-20270102-080000-000-5-0.journal|disabled" }));
        QCOMPARE(dialog.reopenButton()->text(), QStringLiteral("開き直す(&R)"));
        QCOMPARE(dialog.list()->accessibleName(), QStringLiteral("以前の授業"));
        // The dialog is never shown, so isVisible would be false for both widgets. isVisibleTo
        // tells which of them would appear if it were.
        QVERIFY(dialog.list()->isVisibleTo(&dialog));
        QVERIFY(!dialog.emptyLabel()->isVisibleTo(&dialog));
        // With no journal, a line says so in place of the list.
        const LessonsDialog none(std::vector<Lesson> {});
        QCOMPARE(none.emptyLabel()->text(), QStringLiteral("以前の授業の記録はありません。"));
        QVERIFY(none.emptyLabel()->isVisibleTo(&none));
        QVERIFY(!none.list()->isVisibleTo(&none));
        QVERIFY(!none.reopenButton()->isEnabled());
        // Only the words before the full-width bracket are compared, which leaves out the folder
        // and the system's own error text.
        QCOMPARE(LessonsDialog::failureNotice({ "/home/me/.local/share/morvane", ENOSPC })
                     .section(u'（', 0, 0),
            QStringLiteral("実験をディスクに残せません"));

        QString title;
        QString question;
        QStringList buttons;
        answerNextModal([&](QWidget* modal) {
            title = modal->windowTitle();
            question = qobject_cast<QMessageBox*>(modal)->text();
            for (const QAbstractButton* button : qobject_cast<QMessageBox*>(modal)->buttons())
                buttons << button->text();
            qobject_cast<QDialog*>(modal)->reject();
        });
        // Blocks until the answer armed above rejects the box, and a rejected question must count
        // as no. The lambda's captures by reference are good for that reason: these locals are
        // still alive while it runs.
        QVERIFY(!LessonsDialog::confirmClear(nullptr, 12));
        QCOMPARE(title, QStringLiteral("残した実験を消す"));
        QCOMPARE(buttons, QStringList({ "消す(&L)", "キャンセル" }));
        QCOMPARE(question,
            QStringLiteral(
                "残した12回の実験をグラフと集計から消しますか？この授業の記録には残るので、"
                "「以前の授業」で開き直せます。"));
    }
};

MORVANE_TEST_MAIN(RunsLessonsTest)
#include "runs_lessons_test.moc"

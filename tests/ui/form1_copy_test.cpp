/*
 * Plays scripted coin tosses in a Form1 window, sends it the platform's Copy keys and compares the
 * clipboard with the expected tab-separated text. One data-driven test varies the run and whether
 * Init clears it in between; the other varies the focused button and whether the timed run is
 * still going. Qt Test calls init() and cleanup() around each data row, so the window is new each
 * time, while the clipboard, the cues and the random source are shared and reset first.
 */
#include "ShownForm1.h"
#include "WidgetTestMain.h"
#include "help/Form2.h"
#include "main/Form1.h"

#include <QClipboard>
#include <QtTest>

using namespace morvane;

namespace {

const QString header = QStringLiteral("Number of times\tFront or Back\tNumber of change\n");
// Differs from each expected text, so a Copy that does nothing fails the comparison instead of
// passing on an earlier result.
const QString stale = QStringLiteral("left on the clipboard by someone else");

// Header and lines of a run in which every toss came up front.
QString allFront(int tosses)
{
    QString text = header;
    // A front adds 1 to the balance, so with fronts alone the third column equals the first: toss
    // 3 gives 3, 表, 3.
    for (int k = 1; k <= tosses; ++k)
        text += QStringLiteral("%1\t表\t%1\n").arg(k);
    return text;
}

} // namespace

class Form1CopyTest : public QObject, protected test::ShownForm1 {
    Q_OBJECT

private slots:
    void init()
    {
        cues_.played.clear();
        random_.draws.clear();
        // 0.25 is a front: in the test of the Copy keys the draws 0.75 and 0.25 give 裏 and then 表.
        random_.fallback = 0.25f;
        QGuiApplication::clipboard()->setText(stale);
        openForm1OnVirtualClock();
    }

    void cleanup() { closeForm1(); }

    void copiesTheTossesMade_data()
    {
        QTest::addColumn<QString>("faces");
        QTest::addColumn<bool>("initAfterwards");
        QTest::addColumn<QString>("facesAfterInit");
        QTest::addColumn<QString>("expected");

        QTest::addRow("empty table: the header alone") << QString() << false << QString() << header;
        // The balance starts at 0, gains 1 for a front and loses 1 for a back: 1, 0, -1, -2, -1.
        QTest::addRow("five tosses") << QStringLiteral("表裏裏裏表") << false << QString()
                                     << header
                + QStringLiteral("1\t表\t1\n"
                                 "2\t裏\t0\n"
                                 "3\t裏\t-1\n"
                                 "4\t裏\t-2\n"
                                 "5\t表\t-1\n");
        // tossNo is 100 both here and after the last toss; only the complete run has column 100.
        QTest::addRow("99 tosses, column 100 still empty")
            << QString(99, QChar(u'表')) << false << QString() << allFront(99);
        QTest::addRow("complete run: 100 lines")
            << QString(100, QChar(u'表')) << false << QString() << allFront(100);
        QTest::addRow("after Init: the header alone")
            << QStringLiteral("表裏裏裏表") << true << QString() << header;
        // The first run ends at -1, so a balance kept across Init would make this line read -2.
        QTest::addRow("after Init, the new run alone")
            << QStringLiteral("表裏裏裏表") << true << QStringLiteral("裏")
            << header + "1\t裏\t-1\n";
        QTest::addRow("Init after a complete run")
            << QString(100, QChar(u'裏')) << true << QStringLiteral("表表") << allFront(2);
    }

    // A copy that lost or doubled a line, swapped the columns, or kept the run Init cleared
    // would hand the class a different run from the one on the screen.
    void copiesTheTossesMade()
    {
        QFETCH(QString, faces);
        QFETCH(bool, initAfterwards);
        QFETCH(QString, facesAfterInit);
        QFETCH(QString, expected);

        QVERIFY(playFaces(faces));
        if (initAfterwards) {
            copy();
            QVERIFY(QGuiApplication::clipboard()->text() != header);
            QTest::mouseClick(button("Command2"), Qt::LeftButton);
            QVERIFY(playFaces(facesAfterInit));
        }
        copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    }

    void copyKeysWhereverTheFocusIs_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<bool>("stopped");
        QTest::addRow("Init") << "Command2" << true;
        QTest::addRow("Exit") << "Command3" << true;
        QTest::addRow("AutoStart") << "Command4" << true;
        QTest::addRow("AutoStop") << "Command5" << true;
        QTest::addRow("Help") << "Command6" << true;
        // The one row copied while the run goes on: the copy must neither stop it nor move its
        // next tick.
        QTest::addRow("AutoStop, mid-run") << "Command5" << false;
    }

    // The Copy keys belong to the window: a shortcut bound to one widget would copy nothing
    // with a button focused, and one that reached the button would click it.
    void copyKeysWhereverTheFocusIs()
    {
        QFETCH(QString, focused);
        QFETCH(bool, stopped);

        random_.draws = { 0.75f, 0.25f };
        QTest::mouseClick(button("Command4"), Qt::LeftButton);
        // Stops once the second column has its face, which leaves two tosses on the table.
        QVERIFY(timers_->runUntil([this] { return !cell("Labme(2)")->text.isEmpty(); }));
        if (stopped)
            QTest::mouseClick(button("Command5"), Qt::LeftButton);
        QPushButton* target = button(qPrintable(focused));
        target->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), target);
        const std::int64_t nextTick = timers_->nextDue();

        QTest::keySequence(form_.get(), QKeySequence::Copy);

        QCOMPARE(QGuiApplication::clipboard()->text(), header + "1\t裏\t-1\n2\t表\t0\n");
        QCOMPARE(QApplication::focusWidget(), target);
        // tossNo is the column the next toss will fill, so two tosses leave it at 3; a run reset
        // by Init would not.
        QCOMPARE(form_->experiment().state().tossNo, 3);
        QCOMPARE(timers_->nextDue(), nextTick);
        QVERIFY(cues_.played.empty());
        QVERIFY(!form_->helpWindow());
    }

private:
    void copy()
    {
        // Refilled before each copy, so the text read afterwards can only come from this key
        // press.
        QGuiApplication::clipboard()->setText(stale);
        QTest::keySequence(form_.get(), QKeySequence::Copy);
    }
};

MORVANE_TEST_MAIN(Form1CopyTest)
#include "form1_copy_test.moc"

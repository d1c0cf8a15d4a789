#include "ScriptedRandom.h"
#include "ShownForm1.h"
#include "WidgetTestMain.h"
#include "help/Form2.h"
#include "main/Form1.h"
#include "menu/Commands.h"
#include "runs/RunsWindow.h"

#include <QPushButton>
#include <QtTest>

using namespace morvane;

namespace {

QString focused()
{
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->window()->objectName() + '/' + focus->objectName() : QStringLiteral("-");
}

} // namespace

class KeyboardTest : public QObject, protected test::ShownForm1 {
    Q_OBJECT

private slots:
    void init() { openForm1(); }
    void cleanup() { closeForm1(); }

    void aRunAndTheHelpByKeysAlone_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::addRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::addRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    }

    // AutoStart disables itself when pressed; if the focus went nowhere, a keyboard user could
    // neither stop the run nor reach any other button.
    void aRunAndTheHelpByKeysAlone()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        auto press = [&] {
            QTest::keyClick(
                QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        };
        auto tab = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); };

        QCOMPARE(focused(), QStringLiteral("Form1/Command4"));
        press();
        QVERIFY(!button("Command4")->isEnabled());
        QCOMPARE(focused(), QStringLiteral("Form1/Command5"));
        // AutoStop is the only designed button a run leaves enabled; the runs button, last in
        // the tab order, stays enabled so that the chart can be opened during a run.
        tab();
        QCOMPARE(focused(), QStringLiteral("Form1/runsButton"));
        tab();
        QCOMPARE(focused(), QStringLiteral("Form1/Command5"));

        press();
        QVERIFY(button("Command4")->isEnabled());
        QVERIFY(button("Command6")->isEnabled());
        tab();
        QCOMPARE(focused(), QStringLiteral("Form1/Command6"));

        press();
        QVERIFY(form_->helpWindow());
        QVERIFY(QTest::qWaitForWindowActive(form_->helpWindow()));
        QCOMPARE(focused(), QStringLiteral("Form2/Command1"));
        press();
        QTRY_VERIFY(!form_->helpWindow());
        // The window manager hands the activation back; offscreen has none, so the test does.
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        QCOMPARE(focused(), QStringLiteral("Form1/Command6"));
    }

    // The designed order, then the runs button, then round again; Shift+Tab walks it back.
    void tabOrderEndsWithTheRunsButton()
    {
        for (Button b : { Button::Command2, Button::Command3, Button::Command4, Button::Command5,
                 Button::Command6 })
            form_->setButtonEnabled(b, true);
        button("Command4")->setFocus();
        const QStringList forward { "Form1/Command4", "Form1/Command3", "Form1/Command2",
            "Form1/Command5", "Form1/Command6", "Form1/runsButton", "Form1/Command4" };
        QStringList seen { focused() };
        for (int i = 1; i < forward.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << focused();
        }
        QCOMPARE(seen, forward);
        QStringList back { focused() };
        for (int i = 1; i < forward.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            back << focused();
        }
        QStringList reversed(forward.rbegin(), forward.rend());
        QCOMPARE(back, reversed);
    }

    // Space on the runs button opens the runs window, as a click does.
    void runsButtonByKeys()
    {
        QPushButton* runs = button("runsButton");
        runs->setFocus();
        QTest::keyClick(runs, Qt::Key_Space);
        QTRY_VERIFY(runsWindowShown());
    }

    // The last toss disables AutoStop under the focus; Exit, enabled just before, must take it.
    void focusSurvivesTheEndOfARun()
    {
        QTest::keyClick(button("Command4"), Qt::Key_Space);
        QCOMPARE(focused(), QStringLiteral("Form1/Command5"));
        // The button changes of the toss that completes the run, in their order.
        form_->setButtonEnabled(Button::Command1, false);
        form_->setButtonEnabled(Button::Command2, true);
        form_->setButtonEnabled(Button::Command4, true);
        form_->setButtonEnabled(Button::Command3, true);
        form_->setButtonEnabled(Button::Command4, false);
        form_->setButtonEnabled(Button::Command5, false);
        QCOMPARE(focused(), QStringLiteral("Form1/Command3"));
    }

private:
    bool runsWindowShown() const
    {
        return commands_->runsWindow() && commands_->runsWindow()->isVisible();
    }
};

MORVANE_TEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"

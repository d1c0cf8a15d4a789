#include "Fonts.h"
#include "Form1.h"
#include "Form2.h"
#include "ScriptedRandom.h"
#include "ShownForm1.h"
#include "SwitchedTimer.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using namespace morvane;

class Form1BehaviourTest : public QObject, protected test::ShownForm1 {
    Q_OBJECT

private slots:
    void initTestCase() { installFontSubstitutes(); }

    void init()
    {
        cues_.played.clear();
        random_.seeds.clear();
        openForm1();
    }

    void cleanup() { closeForm1(); }

    void opensWithAutoStartFocusedAndReseeded()
    {
        QCOMPARE(QApplication::focusWidget(), button("Command4"));
        QVERIFY(!random_.seeds.empty());
    }

    void tabOrderFollowsTheDesign()
    {
        QStringList order;
        QWidget* w = button("Command4");
        for (int i = 0; i < 5; ++i, w = w->nextInFocusChain()) {
            while (!qobject_cast<QPushButton*>(w) || w->focusPolicy() == Qt::NoFocus)
                w = w->nextInFocusChain();
            order << w->objectName();
        }
        QCOMPARE(
            order, QStringList({ "Command4", "Command3", "Command2", "Command5", "Command6" }));
    }

    void noButtonIsDefault()
    {
        for (auto* b : form_->findChildren<QPushButton*>())
            QVERIFY2(!b->isDefault() && !b->autoDefault(), qPrintable(b->objectName()));
    }

    void keyStartsARun_data()
    {
        QTest::addColumn<int>("key");
        QTest::addRow("Enter") << int(Qt::Key_Return);
        QTest::addRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::addRow("Space") << int(Qt::Key_Space);
    }

    void keyStartsARun()
    {
        QFETCH(int, key);
        const Qt::KeyboardModifiers mods
            = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(button("Command4"), Qt::Key(key), mods);
        QVERIFY(!button("Command4")->isEnabled());
        QVERIFY(button("Command5")->isEnabled());
        QVERIFY(!button("Command3")->isEnabled());
    }

    void realTimersFillTheFirstColumns()
    {
        random_.fallback = 0.75f;
        QTest::mouseClick(button("Command4"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(cell("Labme(2)")->text(), QStringLiteral("裏"), 5000);
        QCOMPARE(cell("tm(1)")->text(), QStringLiteral("-1"));
        QCOMPARE(cell("tm(2)")->text(), QStringLiteral("-2"));
        QCOMPARE(cell("Labme(1)")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QTest::mouseClick(button("Command5"), Qt::LeftButton);
        const int filled = form_->experiment().state().tossNo - 1;
        QTest::qWait(800);
        QCOMPARE(form_->experiment().state().tossNo - 1, filled);
        QVERIFY(button("Command3")->isEnabled());
    }

    void exitAsksThenEndsTheEventLoop()
    {
        button("Command6")->click();
        QPointer<Form2> help = form_->helpWindow();
        QPushButton* exitButton = button("Command3");
        QString text, title;
        int buttons = 0;
        bool hadIcon = true;
        QTimer::singleShot(0, exitButton, [&] {
            QTimer::singleShot(50, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                text = box->text();
                title = box->windowTitle();
                buttons = box->buttons().size();
                hadIcon = box->icon() != QMessageBox::NoIcon;
                box->button(QMessageBox::Ok)->click();
            });
            exitButton->click();
        });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(cues_.played, (std::vector<std::string> { "pinpon.wav", "endpinpon.wav" }));
        QCOMPARE(text, QStringLiteral("This software will exit."));
        QCOMPARE(title, QStringLiteral("Morvane"));
        QCOMPARE(buttons, 1);
        QVERIFY(!hadIcon);
        QVERIFY(!form_->isVisible());
        QVERIFY2(!help, "the help window outlived Exit");
        for (auto* timer : form_->findChildren<SwitchedTimer*>())
            QVERIFY(!timer->isEnabled());
    }

    void windowSystemCloseEndsTheProgramAndTheHelpWindow()
    {
        // Without this the help window and running timers would outlive a main window closed
        // by Alt+F4.
        button("Command6")->click();
        QPointer<Form2> help = form_->helpWindow();
        QVERIFY(help);
        QTimer::singleShot(0, form_.get(), [&] { form_->close(); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!help);
        QVERIFY(!form_->isVisible());
        QVERIFY(cues_.played.size() == 1);
    }

    void helpPlaysItsCueAndKeepsOneWindow()
    {
        button("Command6")->click();
        Form2* first = form_->helpWindow();
        QVERIFY(first && first->isVisible());
        button("Command6")->click();
        QCOMPARE(form_->helpWindow(), first);
        QCOMPARE(cues_.played, (std::vector<std::string> { "pinpon.wav", "pinpon.wav" }));
        first->close();
        QTRY_VERIFY(!form_->helpWindow());
        button("Command6")->click();
        QVERIFY(form_->helpWindow() && form_->helpWindow()->isVisible());
    }

    void runGoesOnWhileHelpIsOpen()
    {
        button("Command6")->click();
        QTest::mouseClick(button("Command4"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!cell("Labme(2)")->text().isEmpty(), 5000);
        QVERIFY(form_->helpWindow()->isVisible());
    }

    void returningToTheMainWindowReseeds()
    {
        const std::size_t seeds = random_.seeds.size();
        button("Command6")->click();
        QTRY_VERIFY(form_->helpWindow()->isActiveWindow());
        form_->activateWindow();
        QTRY_VERIFY(form_->isActiveWindow());
        QVERIFY(random_.seeds.size() > seeds);
    }
};

QTEST_MAIN(Form1BehaviourTest)
#include "form1_behaviour_test.moc"

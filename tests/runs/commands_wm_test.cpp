#include "ShownForm1.h"
#include "WidgetTestMain.h"
#include "menu/Commands.h"
#include "runs/RunsWindow.h"

#include <QMenu>
#include <QProcess>
#include <QtTest>

using namespace morvane;
using namespace morvane::test;

// Under openbox on a private Xvfb (tests/scale/with-openbox.sh): the keys come from the X server
// as a user's would. The Menu key reaches the program as the platform's own context-menu event,
// Shift+F10 through its command; a fault that sent either another way would open the menu
// somewhere else, or not at all.

namespace {

constexpr int deadline = 10000; // ms; the window manager answers within a few

// Sends keys through the X server, to whatever window it routes them to.
[[nodiscard]] bool xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

} // namespace

class CommandsWmTest : public QObject, protected ShownForm1 {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(tryOpenForm1(Timers::Virtual, Shown::Active, deadline));
    }

    void cleanupTestCase() { closeForm1(); }

    void keyboardMenuOpensAtTheFocusedButton_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("focused");
        for (const char* focused : { "Command2", "Command4", "Command6" }) {
            QTest::addRow("Menu key on %s", focused) << "Menu" << focused;
            QTest::addRow("Shift+F10 on %s", focused) << "shift+F10" << focused;
        }
    }

    // Both keys open the one menu at the focused button's middle, and it acts from there.
    void keyboardMenuOpensAtTheFocusedButton()
    {
        QFETCH(QString, key);
        QFETCH(QString, focused);
        QPushButton* target = button(qPrintable(focused));
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get(), deadline));
        target->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), target);
        QVERIFY(xdotool({ "key", key }));
        QVERIFY(QTest::qWaitFor(
            [this] { return commands_->menu() && commands_->menu()->isVisible(); }, deadline));
        QMenu* menu = commands_->menu();
        const QPoint middle
            = target->mapToGlobal(QPoint(target->width() / 2, target->height() / 2));
        qInfo("%s: menu at %d,%d, %s's middle at %d,%d", qPrintable(key), menu->x(), menu->y(),
            qPrintable(focused), middle.x(), middle.y());
        QVERIFY((menu->geometry().topLeft() - middle).manhattanLength() <= 1);
        // One menu, not a second one over the first.
        int shown = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            shown += qobject_cast<QMenu*>(w) && w->isVisible();
        QCOMPARE(shown, 1);
        QVERIFY(xdotool({ "key", "Escape" }));
        QVERIFY(QTest::qWaitFor([menu] { return !menu->isVisible(); }, deadline));
    }

    // The keys of the other windows, as the X server hands them to the window in front.
    void runsWindowKeys()
    {
        QVERIFY(xdotool({ "key", "ctrl+r" }));
        QVERIFY(QTest::qWaitFor(
            [this] { return commands_->runsWindow() && commands_->runsWindow()->isActiveWindow(); },
            deadline));
        RunsWindow* runs = commands_->runsWindow();
        QVERIFY(xdotool({ "key", "F11" }));
        QVERIFY(QTest::qWaitFor([runs] { return runs->isFullScreen(); }, deadline));
        QVERIFY(xdotool({ "key", "F11" }));
        QVERIFY(QTest::qWaitFor([runs] { return !runs->isFullScreen(); }, deadline));
        QVERIFY(xdotool({ "key", "Escape" }));
        QVERIFY(QTest::qWaitFor([runs] { return !runs->isVisible(); }, deadline));
        QVERIFY(!form_->isFullScreen());
    }
};

MORVANE_TEST_MAIN(CommandsWmTest)
#include "commands_wm_test.moc"

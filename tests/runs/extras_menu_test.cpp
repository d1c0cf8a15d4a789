#include "ExtrasRig.h"
#include "WidgetTestMain.h"
#include "common/CopyNotice.h"
#include "help/Form2.h"
#include "help/HelpText.h"
#include "runs/RunsWindow.h"

#include <QAbstractAnimation>
#include <QAccessible>
#include <QClipboard>
#include <QMenu>
#include <QTimer>
#include <QVariantAnimation>
#include <QtTest>
#include <algorithm>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

using namespace morvane;

namespace {

QStringList namesSeen;

void recordName(QAccessibleEvent* event)
{
    if (event->type() == QAccessible::NameChanged || event->type() == QAccessible::Alert) {
        if (QAccessibleInterface* iface = event->accessibleInterface()) {
            namesSeen << (event->type() == QAccessible::Alert ? QStringLiteral("alert: ")
                                                              : QStringLiteral("name: "))
                    + iface->text(QAccessible::Name);
        }
    }
}

// Every node under a window as a screen reader walks it: role and name, indented.
void dumpTree(QAccessibleInterface* iface, int depth, QStringList& out)
{
    out << QString(qsizetype { depth } * 2, u' ') + QString::number(iface->role()) + u' '
            + iface->text(QAccessible::Name);
    for (int i = 0; i < iface->childCount(); ++i)
        dumpTree(iface->child(i), depth + 1, out);
}

QStringList treeOf(QWidget* window)
{
    QStringList out;
    dumpTree(QAccessible::queryAccessibleInterface(window), 0, out);
    return out;
}

QMenu* waitForMenu(const test::ExtrasRig& rig)
{
    if (!QTest::qWaitFor([&] { return rig.extras.menu() && rig.extras.menu()->isVisible(); }))
        return nullptr;
    return rig.extras.menu();
}

} // namespace

class ExtrasMenuTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* menu = qobject_cast<QMenu*>(w))
                menu->close();
        }
    }

    // Every command beyond the six buttons is in the menu with the shortcut that works on the
    // window; the menu is built only when first asked for.
    void menuListsEveryCommandWithItsShortcut()
    {
        test::ExtrasRig rig;
        QVERIFY(!rig.extras.menu());
        // The window system's right click on a cell, to the widget that takes the mouse there:
        // QTest's click goes straight to the widget.
        const QPoint at = rig.cell(QStringLiteral("tm(40)"))->rect.topLeft() + QPoint(3, 3);
        QWidget* under = rig.form.childAt(at) ? rig.form.childAt(at) : &rig.form;
        QContextMenuEvent click(
            QContextMenuEvent::Mouse, under->mapFrom(&rig.form, at), rig.form.mapToGlobal(at));
        QCoreApplication::sendEvent(under, &click);
        QMenu* menu = waitForMenu(rig);
        QVERIFY(menu);
        QStringList items;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator())
                items << action->text() + u'|' + action->shortcut().toString();
        }
        QCOMPARE(items,
            QStringList({ "&Runs window|Ctrl+R", "&Copy the run|Ctrl+C", "&Save the runs...|Ctrl+S",
                "&Print...|Ctrl+P", "&Full screen|F11", "S&ound|Ctrl+M" }));
        QVERIFY(menu->actions().back()->isChecked());
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(menu);
        QCOMPARE(iface->childCount(), 7);
        QCOMPARE(iface->child(0)->text(QAccessible::Name), QStringLiteral("Runs window"));
    }

    // The keys a keyboard user opens a context menu with, wherever the focus is.
    void menuOpensFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addRow("Menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::addRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }
    void menuOpensFromTheKeyboard()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        test::ExtrasRig rig;
        rig.button("Command2")->setFocus();
        QTest::keyClick(&rig.form, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QMenu* menu = waitForMenu(rig);
        QVERIFY(menu);
        // Below the focused button, so the user sees where it came from.
        QVERIFY(menu->geometry().top() >= rig.button("Command2")->mapToGlobal(QPoint(0, 0)).y());
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        QTRY_VERIFY(rig.extras.runsWindow() && rig.extras.runsWindow()->isVisible());
    }

    // The window's shortcuts act without the menu; the sound switch silences every cue.
    void shortcutsActOnTheWindow()
    {
        test::ExtrasRig rig;
        QVERIFY(!rig.extras.runsWindow());
        QTest::keyClick(&rig.form, Qt::Key_R, Qt::ControlModifier);
        QTRY_VERIFY(rig.extras.runsWindow() && rig.extras.runsWindow()->isVisible());
        rig.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&rig.form));

        QTest::keyClick(&rig.form, Qt::Key_M, Qt::ControlModifier);
        QVERIFY(!rig.switchable.isOn());
        rig.cues.played.clear();
        QTest::mouseClick(rig.button("Command2"), Qt::LeftButton);
        QVERIFY(rig.cues.played.empty());
        QTest::keyClick(&rig.form, Qt::Key_M, Qt::ControlModifier);
        QTest::mouseClick(rig.button("Command2"), Qt::LeftButton);
        QCOMPARE(rig.cues.played, std::vector<std::string> { "pinpon.wav" });
    }

    // From the menu too, the switch is shown as it stands.
    void soundItemSwitchesTheCues()
    {
        test::ExtrasRig rig;
        rig.extras.popupMenu(rig.form.mapToGlobal(QPoint(100, 100)));
        QMenu* menu = waitForMenu(rig);
        QVERIFY(menu);
        menu->actions().back()->trigger();
        QVERIFY(!rig.switchable.isOn());
        rig.cues.played.clear();
        QTest::mouseClick(rig.button("Command2"), Qt::LeftButton);
        QTest::mouseClick(rig.button("Command6"), Qt::LeftButton);
        QVERIFY(rig.cues.played.empty());
        menu->close();
        rig.extras.popupMenu(rig.form.mapToGlobal(QPoint(100, 100)));
        QVERIFY(!menu->actions().back()->isChecked());
    }

    // After Ctrl+C a confirmation names the tosses, is told to a screen reader, and goes away
    // by itself; the main window keeps its screen-reader tree throughout.
    void copyIsConfirmed()
    {
        QStringList plain;
        {
            test::RecordingCues cues;
            test::ScriptedRandom random;
            test::FixedTimeOfDay clock;
            test::VirtualClock timers;
            Form1 bare(cues, random, clock, timers);
            bare.show();
            QVERIFY(QTest::qWaitForWindowExposed(&bare));
            plain = treeOf(&bare);
        }
        test::ExtrasRig rig;
        QCOMPARE(treeOf(&rig.form), plain);
        QVERIFY(rig.play(QStringLiteral("表裏表")));
        const QStringList played = treeOf(&rig.form);
        namesSeen.clear();
        // As a screen reader would: Qt hands events on only while a client is active.
        QPlatformAccessibility* bridge
            = QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(bridge);
        QAccessible::installUpdateHandler(recordName);
        bridge->setActive(true);
        QTest::keySequence(&rig.form, QKeySequence::Copy);
        bridge->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
        CopyNotice* notice = rig.extras.copyNotice();
        QVERIFY(notice);
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), QStringLiteral("Copied 3 tosses"));
        // A reader that follows names and one that reads alerts both hear it.
        QVERIFY2(namesSeen.contains(QStringLiteral("name: Copied 3 tosses"))
                && namesSeen.contains(QStringLiteral("alert: Copied 3 tosses")),
            qPrintable(namesSeen.join(u',')));
        // Over the window, where the class looks, and larger than the window's own text.
        const QRect frame = rig.form.geometry();
        const QRect shown = notice->geometry();
        QVERIFY(frame.contains(shown));
        QVERIFY(qAbs(shown.center().x() - frame.center().x()) <= 1);
        QVERIFY(shown.center().y() > frame.center().y());
        QVERIFY(QFontInfo(notice->font()).pixelSize() > QFontInfo(rig.form.font()).pixelSize());
        // Whole for its hold, then fading for its fade: long enough to read from the back.
        const auto* hold = notice->findChild<QTimer*>();
        QVERIFY(hold && hold->isActive());
        QCOMPARE(hold->interval(), CopyNotice::holdMs);
        QCOMPARE(notice->findChild<QVariantAnimation*>()->duration(), CopyNotice::fadeMs);
        QCOMPARE(QGuiApplication::clipboard()->text().count(u'\n'), 4);
        // A copy while the notice fades shows it whole again, for its full time.
        QTRY_VERIFY_WITH_TIMEOUT(notice->windowOpacity() < 1.0, CopyNotice::holdMs * 5);
        QTest::keySequence(&rig.form, QKeySequence::Copy);
        QCOMPARE(notice->windowOpacity(), 1.0);
        for (const QAbstractAnimation* fade : notice->findChildren<QAbstractAnimation*>())
            QCOMPARE(fade->state(), QAbstractAnimation::Stopped);
        QCOMPARE(treeOf(&rig.form), played);

        rig.extras.popupMenu(rig.form.mapToGlobal(QPoint(50, 50)));
        QVERIFY(waitForMenu(rig));
        rig.extras.menu()->close();
        QCOMPARE(treeOf(&rig.form), played);

        // It fades out from whole to nothing, not vanishing at once.
        auto* fade = notice->findChild<QVariantAnimation*>();
        QVERIFY(fade);
        QList<qreal> opacities;
        connect(fade, &QVariantAnimation::valueChanged, this,
            [&](const QVariant& value) { opacities << value.toReal(); });
        QTRY_VERIFY_WITH_TIMEOUT(
            !notice->isVisible(), (CopyNotice::holdMs + CopyNotice::fadeMs) * 5);
        QVERIFY(opacities.size() >= 2);
        QCOMPARE(opacities.first(), 1.0);
        QCOMPARE(opacities.last(), 0.0);
        QVERIFY(std::is_sorted(opacities.rbegin(), opacities.rend()));
        // Gone for good: nothing of it wakes the program again during the runs that follow.
        for (const QTimer* timer : notice->findChildren<QTimer*>())
            QVERIFY(!timer->isActive());
        for (const QAbstractAnimation* fade : notice->findChildren<QAbstractAnimation*>())
            QCOMPARE(fade->state(), QAbstractAnimation::Stopped);
    }

    void oneTossIsCopiedInTheSingular()
    {
        test::ExtrasRig rig;
        QVERIFY(rig.play(QStringLiteral("表")));
        QTest::keySequence(&rig.form, QKeySequence::Copy);
        QVERIFY(rig.extras.copyNotice());
        QCOMPARE(rig.extras.copyNotice()->text(), QStringLiteral("Copied 1 toss"));
    }

    // Ctrl+C in the help window copies the help text, line for line.
    void helpWindowCopiesItsText()
    {
        test::ExtrasRig rig;
        QTest::mouseClick(rig.button("Command6"), Qt::LeftButton);
        Form2* help = rig.form.helpWindow();
        QVERIFY(help);
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QGuiApplication::clipboard()->setText(QStringLiteral("stale"));
        QTest::keySequence(help, QKeySequence::Copy);
        const QStringList lines = QGuiApplication::clipboard()->text().split(u'\n');
        QCOMPARE(lines.mid(0, lines.size() - 1), helpLines());
        QTest::keyClick(help, Qt::Key_Escape);
        QTRY_VERIFY(!rig.form.helpWindow());
    }
};

MORVANE_TEST_MAIN(ExtrasMenuTest)
#include "extras_menu_test.moc"

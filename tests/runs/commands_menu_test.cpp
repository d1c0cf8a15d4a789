#include "ShownForm1.h"
#include "WidgetTestMain.h"
#include "common/CopyNotice.h"
#include "help/Form2.h"
#include "help/HelpText.h"
#include "menu/Commands.h"
#include "runs/RunsWindow.h"

#include <QAbstractAnimation>
#include <QAccessible>
#include <QClipboard>
#include <QMenu>
#include <QTimer>
#include <QTranslator>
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

QMenu* waitForMenu(const Commands& commands)
{
    if (!QTest::qWaitFor([&] { return commands.menu() && commands.menu()->isVisible(); }))
        return nullptr;
    return commands.menu();
}

} // namespace

class CommandsMenuTest : public QObject, protected test::ShownForm1 {
    Q_OBJECT

private slots:
    void init() { openForm1OnVirtualClock(); }

    void cleanup()
    {
        closeForm1();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* menu = qobject_cast<QMenu*>(w))
                menu->close();
        }
    }

    // Every command beyond the six buttons is in the menu with the shortcut that works on the
    // window; the menu is built only when first asked for.
    void menuListsEveryCommandWithItsShortcut()
    {
        QVERIFY(!commands_->menu());
        // The window system's right click on a cell, to the widget that takes the mouse there:
        // QTest's click goes straight to the widget.
        const QPoint at = cell(QStringLiteral("tm(40)"))->rect.topLeft() + QPoint(3, 3);
        QWidget* under = form_->childAt(at) ? form_->childAt(at) : form_.get();
        QContextMenuEvent click(
            QContextMenuEvent::Mouse, under->mapFrom(form_.get(), at), form_->mapToGlobal(at));
        QCoreApplication::sendEvent(under, &click);
        QMenu* menu = waitForMenu(*commands_);
        QVERIFY(menu);
        QStringList items;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator())
                items << action->text() + u'|' + action->shortcut().toString();
        }
        QCOMPARE(items,
            QStringList({ "&Runs window|Ctrl+R", "&Copy the run|Ctrl+C", "&Open runs...|Ctrl+O",
                "&Save the runs...|Ctrl+S", "&Print...|Ctrl+P", "&Full screen|F11",
                "S&ound|Ctrl+M" }));
        QVERIFY(menu->actions().back()->isChecked());
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(menu);
        QCOMPARE(iface->childCount(), 8);
        QCOMPARE(iface->child(0)->text(QAccessible::Name), QStringLiteral("Runs window"));
    }

    // The key a keyboard user opens a context menu with, wherever the focus is; the Menu key,
    // which only a real X server turns into a context-menu event, is in commands_wm_test.
    void menuOpensFromTheKeyboard_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::addRow("on Init") << "Command2";
        QTest::addRow("on AutoStart") << "Command4";
        QTest::addRow("on Help") << "Command6";
    }
    void menuOpensFromTheKeyboard()
    {
        QFETCH(QString, focused);
        QPushButton* target = button(qPrintable(focused));
        target->setFocus();
        QTest::keyClick(form_.get(), Qt::Key_F10, Qt::ShiftModifier);
        QMenu* menu = waitForMenu(*commands_);
        QVERIFY(menu);
        // At the focused button's middle, where Qt puts the Menu key's menu, so the user sees
        // where it came from.
        const QPoint middle
            = target->mapToGlobal(QPoint(target->width() / 2, target->height() / 2));
        QVERIFY2((menu->geometry().topLeft() - middle).manhattanLength() <= 1,
            qPrintable(QStringLiteral("menu at %1,%2, button's middle at %3,%4")
                           .arg(menu->x())
                           .arg(menu->y())
                           .arg(middle.x())
                           .arg(middle.y())));
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        QTRY_VERIFY(commands_->runsWindow() && commands_->runsWindow()->isVisible());
    }

    // Under a Japanese desktop the menu, its tips and its name speak Japanese as the window does.
    void menuSpeaksTheTranslation()
    {
        QTranslator japanese;
        QVERIFY(japanese.load(QStringLiteral(":/i18n/morvane_ja.qm")));
        QCoreApplication::installTranslator(&japanese);
        openForm1OnVirtualClock(); // its commands made under the translation
        QCoreApplication::removeTranslator(&japanese);
        commands_->popupMenu(form_->mapToGlobal(QPoint(50, 50)));
        QMenu* menu = waitForMenu(*commands_);
        QVERIFY(menu);
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("実験の記録(&R)"));
        QCOMPARE(menu->actions().first()->toolTip(),
            QStringLiteral("実験のグラフとヒストグラムを開きます"));
        QCOMPARE(menu->actions().last()->text(), QStringLiteral("音(&O)"));
        QCOMPARE(menu->accessibleName(), QStringLiteral("コマンド"));
    }

    // The window's shortcuts act without the menu; the sound switch silences every cue.
    void shortcutsActOnTheWindow()
    {
        QVERIFY(!commands_->runsWindow());
        QTest::keyClick(form_.get(), Qt::Key_R, Qt::ControlModifier);
        QTRY_VERIFY(commands_->runsWindow() && commands_->runsWindow()->isVisible());
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));

        QTest::keyClick(form_.get(), Qt::Key_M, Qt::ControlModifier);
        QVERIFY(!switchable_.isOn());
        cues_.played.clear();
        QTest::mouseClick(button("Command2"), Qt::LeftButton);
        QVERIFY(cues_.played.empty());
        QTest::keyClick(form_.get(), Qt::Key_M, Qt::ControlModifier);
        QTest::mouseClick(button("Command2"), Qt::LeftButton);
        QCOMPARE(cues_.played, std::vector<std::string> { "pinpon.wav" });
    }

    // From the menu too, the switch is shown as it stands.
    void soundItemSwitchesTheCues()
    {
        commands_->popupMenu(form_->mapToGlobal(QPoint(100, 100)));
        QMenu* menu = waitForMenu(*commands_);
        QVERIFY(menu);
        menu->actions().back()->trigger();
        QVERIFY(!switchable_.isOn());
        cues_.played.clear();
        QTest::mouseClick(button("Command2"), Qt::LeftButton);
        QTest::mouseClick(button("Command6"), Qt::LeftButton);
        QVERIFY(cues_.played.empty());
        menu->close();
        commands_->popupMenu(form_->mapToGlobal(QPoint(100, 100)));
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
        QVERIFY(test::showWindow(*form_));
        QCOMPARE(treeOf(form_.get()), plain);
        QVERIFY(playFaces(QStringLiteral("表裏表")));
        const QStringList played = treeOf(form_.get());
        namesSeen.clear();
        // As a screen reader would: Qt hands events on only while a client is active.
        QPlatformAccessibility* bridge
            = QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(bridge);
        QAccessible::installUpdateHandler(recordName);
        bridge->setActive(true);
        QTest::keySequence(form_.get(), QKeySequence::Copy);
        bridge->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
        CopyNotice* notice = form_->findChild<CopyNotice*>();
        QVERIFY(notice);
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), QStringLiteral("Copied 3 tosses"));
        // A reader that follows names and one that reads alerts both hear it.
        QVERIFY2(namesSeen.contains(QStringLiteral("name: Copied 3 tosses"))
                && namesSeen.contains(QStringLiteral("alert: Copied 3 tosses")),
            qPrintable(namesSeen.join(u',')));
        // Over the window, where the class looks, and larger than the window's own text.
        const QRect frame = form_->geometry();
        const QRect shown = notice->geometry();
        QVERIFY(frame.contains(shown));
        QVERIFY(qAbs(shown.center().x() - frame.center().x()) <= 1);
        QVERIFY(shown.center().y() > frame.center().y());
        QVERIFY(QFontInfo(notice->font()).pixelSize() > QFontInfo(form_->font()).pixelSize());
        // Whole for its hold, then fading for its fade: long enough to read from the back.
        const auto* hold = notice->findChild<QTimer*>();
        QVERIFY(hold && hold->isActive());
        QCOMPARE(hold->interval(), CopyNotice::holdMs);
        QCOMPARE(notice->findChild<QVariantAnimation*>()->duration(), CopyNotice::fadeMs);
        QCOMPARE(QGuiApplication::clipboard()->text().count(u'\n'), 4);
        // A copy while the notice fades shows it whole again, for its full time.
        QTRY_VERIFY_WITH_TIMEOUT(notice->windowOpacity() < 1.0, CopyNotice::holdMs * 5);
        QTest::keySequence(form_.get(), QKeySequence::Copy);
        QCOMPARE(notice->windowOpacity(), 1.0);
        for (const QAbstractAnimation* fade : notice->findChildren<QAbstractAnimation*>())
            QCOMPARE(fade->state(), QAbstractAnimation::Stopped);
        QCOMPARE(treeOf(form_.get()), played);

        commands_->popupMenu(form_->mapToGlobal(QPoint(50, 50)));
        QVERIFY(waitForMenu(*commands_));
        commands_->menu()->close();
        QCOMPARE(treeOf(form_.get()), played);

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
        QVERIFY(playFaces(QStringLiteral("表")));
        QTest::keySequence(form_.get(), QKeySequence::Copy);
        QVERIFY(form_->findChild<CopyNotice*>());
        QCOMPARE(form_->findChild<CopyNotice*>()->text(), QStringLiteral("Copied 1 toss"));
    }

    // Ctrl+C in the help window copies the help text, line for line.
    void helpWindowCopiesItsText()
    {
        QTest::mouseClick(button("Command6"), Qt::LeftButton);
        Form2* help = form_->helpWindow();
        QVERIFY(help);
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QGuiApplication::clipboard()->setText(QStringLiteral("stale"));
        QTest::keySequence(help, QKeySequence::Copy);
        const QStringList lines = QGuiApplication::clipboard()->text().split(u'\n');
        QCOMPARE(lines.mid(0, lines.size() - 1), helpLines());
        QTest::keyClick(help, Qt::Key_Escape);
        QTRY_VERIFY(!form_->helpWindow());
    }
};

MORVANE_TEST_MAIN(CommandsMenuTest)
#include "commands_menu_test.moc"

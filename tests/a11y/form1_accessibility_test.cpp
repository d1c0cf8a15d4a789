#include "HangGuard.h"
#include "ScriptedRandom.h"
#include "ShownForm1.h"
#include "WidgetTestMain.h"
#include "common/CopyNotice.h"
#include "help/Form2.h"
#include "help/HelpCanvas.h"
#include "help/HelpText.h"
#include "main/Form1.h"
#include "main/TallyTable.h"
#include "menu/Commands.h"
#include "runs/RunsWindow.h"

#include <QAccessible>
#include <QPushButton>
#include <QtTest>

#ifdef MORVANE_HAVE_QPA_ACCESSIBILITY
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#endif

using namespace morvane;

namespace {

// One recorded event, copied into plain values so that it can be examined after the event object
// is gone.
struct Heard {
    QAccessible::Id id; // the interface's: a table cell has no object of its own
    QAccessible::Event type;
    QString name; // its name as the event went out
};

// Global because Qt's update handler is a plain function pointer and cannot carry a recorder
// object with it.
std::vector<Heard> heard;

void recordEvent(QAccessibleEvent* event)
{
    QAccessibleInterface* iface = event->accessibleInterface();
    // An event without an interface is still recorded, under id 0 and with an empty name. The name
    // is read here, during delivery, so a later caption change cannot alter what the tests
    // compare.
    heard.push_back({ iface ? QAccessible::uniqueId(iface) : 0, event->type(),
        iface ? iface->text(QAccessible::Name) : "" });
}

// Stands in for a screen reader that has switched Qt's accessibility on; Qt hands events to
// the recorder only while a client is active.
class ActiveClient {
public:
    ActiveClient()
    {
        // Emptied before the handler goes in, so that counts start from zero for each client.
        heard.clear();
        QAccessible::installUpdateHandler(recordEvent);
        setActive(true);
    }
    ~ActiveClient()
    {
        // Undone in reverse order: the client goes inactive while the recorder is still installed,
        // then the handler is removed. Being a destructor, this also runs when a failed QCOMPARE
        // returns early from a test.
        setActive(false);
        QAccessible::installUpdateHandler(nullptr);
    }
    // Has to be checked before an ActiveClient is created: setActive() uses the platform's
    // accessibility object without a null check of its own. Built without the private headers,
    // this is false and the tests that count events are skipped.
    static bool available()
    {
#ifdef MORVANE_HAVE_QPA_ACCESSIBILITY
        return QGuiApplicationPrivate::platformIntegration()->accessibility() != nullptr;
#else
        return false;
#endif
    }

private:
    static void setActive([[maybe_unused]] bool active)
    {
#ifdef MORVANE_HAVE_QPA_ACCESSIBILITY
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(active);
#endif
    }
};

QAccessibleInterface* iface(QObject* object)
{
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

// Matches on the unique id rather than on an object, because table cells share no QObject of their
// own that could tell them apart.
int countHeard(QAccessibleInterface* target, QAccessible::Event type)
{
    const QAccessible::Id id = QAccessible::uniqueId(target);
    return int(std::count_if(
        heard.begin(), heard.end(), [&](const Heard& h) { return h.id == id && h.type == type; }));
}

QString lastNameHeard(QAccessibleInterface* target)
{
    const QAccessible::Id id = QAccessible::uniqueId(target);
    // Searched from the newest entry back, so that after several renames the last one counts. With
    // no NameChanged for the target the result is a null string.
    for (auto h = heard.rbegin(); h != heard.rend(); ++h) {
        if (h->id == id && h->type == QAccessible::NameChanged)
            return h->name;
    }
    return {};
}

} // namespace

class Form1AccessibilityTest : public QObject, protected test::ShownForm1 {
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each test function and each of its data rows, so
    // captions and coins changed by one row do not reach the next.
    void init() { openForm1(); }
    void cleanup() { closeForm1(); }

    void controlsAreNamed_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        auto row = [](const char* what, const char* object, QAccessible::Role role,
                       const char* name, const char* description = "") {
            QTest::addRow("%s", what) << QString::fromUtf8(object) << int(role)
                                      << QString::fromUtf8(name) << QString::fromUtf8(description);
        };
        const auto button = QAccessible::Button;
        row("Exit button", "Command3", button, "Exit", "Ends the program");
        row("Init button", "Command2", button, "Init", "Clears the table for a new run");
        row("Help button", "Command6", button, "Help", "Opens the help window");
        row("AutoStart button", "Command4", button, "AutoStart",
            "Tosses the coin every 750 ms until toss 100 or AutoStop");
        row("AutoStop button", "Command5", button, "AutoStop", "Pauses the run");
        row("runs button", "runsButton", button, "Runs and chart",
            "Opens the chart and the histogram of the runs");
        row("title keeps its caption", "Label1", QAccessible::StaticText, "Morvane (part 1)");
        row("row header keeps its caption", "Label4", QAccessible::StaticText, "Front or Back");
        row("number cell says its toss", "Lab(7)", QAccessible::StaticText, "toss 7");
        row("last number cell", "Lab(100)", QAccessible::StaticText, "toss 100");
        row("empty face cell", "Labme(7)", QAccessible::StaticText, "toss 7: empty");
        row("empty balance cell", "tm(7)", QAccessible::StaticText, "toss 7 balance: empty");
        row("front coin", "coin(1)", QAccessible::Graphic, "coin: front (表)");
        row("back coin", "coin(2)", QAccessible::Graphic, "coin: back (裏)");
    }

    // Without these names a screen reader reads bare numbers and kanji with no toss to them.
    void controlsAreNamed()
    {
        QFETCH(QString, object);
        QAccessibleInterface* control = accessible(object);
        // Checked first, since the lines below dereference the interface; the message gives the
        // control that was not found.
        QVERIFY2(control, qPrintable(object));
        QTEST(int(control->role()), "role");
        QTEST(control->text(QAccessible::Name), "name");
        QTEST(control->text(QAccessible::Description), "description");
    }

    // The designed controls in their order, then the runs button last; a runs window, which
    // belongs to the main window, is a window of its own and no part of the main window's tree.
    void runsButtonIsReadLast()
    {
        const QStringList designed { "Label1", "Line1", "TallyTable", "coin(1)", "coin(2)",
            "Command1", "Command2", "Command3", "Command4", "Command5", "Command6", "runsButton" };
        const auto children = [this] {
            QStringList names;
            QAccessibleInterface* window = iface(form_.get());
            for (int i = 0; i < window->childCount(); ++i) {
                QObject* object = window->child(i)->object();
                names << (qobject_cast<TallyTable*>(object) ? QStringLiteral("TallyTable")
                                                            : object->objectName());
            }
            return names;
        };
        QCOMPARE(children(), designed);
        QTest::mouseClick(button("runsButton"), Qt::LeftButton);
        QTRY_VERIFY(commands_->runsWindow() && commands_->runsWindow()->isVisible());
        QCOMPARE(children(), designed);
    }

    // The headers and cells are no widgets: each must still be found where a label of its own
    // would be, as static text in the table's place in the tree, and lose its place when hidden.
    void tableCellsStandInTheTreeAsLabels()
    {
        const TallyTable* sheet = table();
        QAccessibleInterface* pane = iface(table());
        QCOMPARE(pane->role(), QAccessible::Client);
        QCOMPARE(pane->parent()->object(), form_.get());
        QCOMPARE(pane->childCount(), 318);
        for (int i = 0; i < pane->childCount(); ++i) {
            const TallyCell& drawn = sheet->cells()[std::size_t(i)];
            QAccessibleInterface* cell = pane->child(i);
            QVERIFY2(cell && cell->isValid(), qPrintable(drawn.name));
            QCOMPARE(pane->child(i), cell);
            QCOMPARE(cell->parent(), pane);
            QCOMPARE(pane->indexOfChild(cell), i);
            QCOMPARE(cell->role(), QAccessible::StaticText);
            QCOMPARE(cell->childCount(), 0);
            QCOMPARE(cell->indexOfChild(pane), -1);
            QCOMPARE(cell->window(), form_->windowHandle());
            const QRect onScreen(table()->mapToGlobal(drawn.rect.topLeft()), drawn.rect.size());
            QCOMPARE(cell->rect(), onScreen);
            QCOMPARE(pane->childAt(onScreen.center().x(), onScreen.center().y()), cell);
            const QAccessible::State state = cell->state();
            QVERIFY(!state.invisible && !state.disabled && !state.focusable);
            QCOMPARE(bool(state.readOnly), drawn.row == TallyCell::Row::Header);
            QVERIFY(cell->actionInterface());
            QVERIFY(cell->actionInterface()->actionNames().isEmpty());
            QVERIFY(!cell->textInterface());
        }
        QCOMPARE(pane->child(-1), nullptr);
        QCOMPARE(pane->child(pane->childCount()), nullptr);
        // Nor is a button beside the table, or nothing at all, one of its children.
        QCOMPARE(pane->indexOfChild(iface(button("Command2"))), -1);
        QCOMPARE(pane->indexOfChild(nullptr), -1);
        QCOMPARE(
            accessible("Label19")->text(QAccessible::Name), QStringLiteral("Number of times "));
        QCOMPARE(accessible("Label19")->text(QAccessible::Description), QString());
        QCOMPARE(accessible("Lab(100)")->text(QAccessible::Description), QString());

        form_->hide();
        QAccessibleInterface* hidden = accessible("tm(7)");
        QVERIFY(hidden->state().invisible);
        QCOMPARE(hidden->rect(), QRect());
    }

    // A cell's interface outlives no table: a reader holding it finds it invalid, not a crash.
    void cellsGoWithTheirTable()
    {
        QAccessibleInterface* cell = accessible("Labme(3)");
        // The id is kept rather than the pointer, which must not be used once the table is gone.
        // cleanup() calls closeForm1() a second time after this test.
        const QAccessible::Id id = QAccessible::uniqueId(cell);
        closeForm1();
        QVERIFY(QAccessible::accessibleInterface(id) == nullptr);
    }

    void windowIsNamedByItsTitle()
    {
        QCOMPARE(iface(form_.get())->text(QAccessible::Name),
            QStringLiteral("Morvane 1 （Simulation with coin toss）"));
    }

    void aTossIsReadWithItsCells()
    {
        random_.fallback = 0.75f; // back
        QTest::mouseClick(button("Command4"), Qt::LeftButton);
        // The first toss comes from a timer, so the test polls for up to 5 s. AutoStop is clicked
        // right after, well within the 750 ms between tosses, which keeps toss 2 empty for the
        // check below.
        QTRY_COMPARE_WITH_TIMEOUT(nameOf("Labme(1)"), QStringLiteral("toss 1: 裏"), 5000);
        QTest::mouseClick(button("Command5"), Qt::LeftButton);
        // A single back takes the balance from nothing to -1. The face cell's name carries the
        // kanji, and its description the plain word.
        QCOMPARE(nameOf("tm(1)"), QStringLiteral("toss 1 balance: -1"));
        QCOMPARE(accessible("Labme(1)")->text(QAccessible::Description), QStringLiteral("back"));
        QCOMPARE(nameOf("Labme(2)"), QStringLiteral("toss 2: empty"));

        // Init has to reset the spoken names along with the captions, or a reader would still
        // report the previous run.
        QTest::mouseClick(button("Command2"), Qt::LeftButton);
        QCOMPARE(nameOf("Labme(1)"), QStringLiteral("toss 1: empty"));
        QCOMPARE(nameOf("tm(1)"), QStringLiteral("toss 1 balance: empty"));
    }

    // The toss step hides both pictures and shows the drawn face; a reader must find only that one.
    void onlyTheShownCoinIsThereToRead()
    {
        form_->setCoinVisible(1, false);
        form_->setCoinVisible(2, false);
        form_->setCoinVisible(2, true);
        QAccessibleInterface* front = accessible("coin(1)");
        QAccessibleInterface* back = accessible("coin(2)");
        QVERIFY(front->state().invisible);
        QVERIFY(!back->state().invisible);
        QVERIFY(back->state().readOnly); // a picture, as Qt reports any label: nothing to edit
        QCOMPARE(back->text(QAccessible::Name), QStringLiteral("coin: back (裏)"));
        // A reader that describes pictures asks for the picture's own description and size.
        QAccessibleImageInterface* image = back->imageInterface();
        QVERIFY(image);
        QCOMPARE(image->imageDescription(), label("coin(2)")->toolTip());
        QCOMPARE(image->imageSize(), QSize(32, 32));
        QVERIFY(!back->textInterface());
    }

    // The pictures are never hidden as widgets, so a reader that follows events learns of each
    // flip only from the show and hide the window announces itself.
    void coinFlipsAreAnnounced()
    {
        if (!ActiveClient::available())
            QSKIP("needs Qt's platform accessibility headers (qt6-base-private-dev)");
        QAccessibleInterface* front = iface(label("coin(1)"));
        QAccessibleInterface* back = iface(label("coin(2)"));
        // Created after both interfaces are fetched, so the list holds just what the flips below
        // cause. The expected counts rely on the form opening with coin 1 shown and coin 2 hidden.
        ActiveClient client;
        form_->setCoinVisible(1, false);
        form_->setCoinVisible(2, true);
        form_->setCoinVisible(2, true); // no change, nothing to say
        QCOMPARE(countHeard(front, QAccessible::ObjectHide), 1);
        QCOMPARE(countHeard(back, QAccessible::ObjectShow), 1);
        QCOMPARE(countHeard(front, QAccessible::ObjectShow), 0);
    }

    void cellChangesAreAnnounced_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        // Whether the description changes with the caption: a face cell describes its kanji as a
        // word, such as "back", while a balance cell is announced by its name alone.
        QTest::addColumn<bool>("describedAnew");
        QTest::addRow("front in a face cell") << "Labme(5)"
                                              << "表"
                                              << "toss 5: 表" << true;
        QTest::addRow("back in a face cell") << "Labme(99)"
                                             << "裏"
                                             << "toss 99: 裏" << true;
        QTest::addRow("negative balance") << "tm(5)"
                                          << "-3"
                                          << "toss 5 balance: -3" << false;
        QTest::addRow("balance cleared by Init") << "tm(5)"
                                                 << ""
                                                 << "toss 5 balance: empty" << false;
    }

    // A reader that keeps the old name would go on saying the cell is empty after a toss.
    void cellChangesAreAnnounced()
    {
        QFETCH(QString, object);
        QFETCH(QString, caption);
        QFETCH(bool, describedAnew);
        if (!ActiveClient::available())
            QSKIP("needs Qt's platform accessibility headers (qt6-base-private-dev)");
        QAccessibleInterface* target = accessible(object);
        // Takes the number out of the object name: "Labme(99)" gives "99)" after the bracket, then
        // "99" without its last character, then 99.
        const int k = object.section('(', 1).chopped(1).toInt();
        const bool face = object.startsWith("Labme");
        // Start from the other state, so the caption below really changes.
        setCaption(face, k, caption.isEmpty() ? "1" : "");

        // Starts listening after the preparatory caption is set, so that change is not counted and
        // exactly one NameChanged is left to expect.
        ActiveClient client;
        setCaption(face, k, caption);
        QCOMPARE(countHeard(target, QAccessible::NameChanged), 1);
        QTEST(lastNameHeard(target), "name");
        QCOMPARE(countHeard(target, QAccessible::DescriptionChanged), describedAnew ? 1 : 0);
    }

    void helpCanvasReadsAsText()
    {
        Form2 help;
        QVERIFY(test::showWindow(help));
        QWidget* canvas = help.findChild<QWidget*>("Picture1");
        QAccessibleInterface* text = iface(canvas);
        QCOMPARE(text->role(), QAccessible::EditableText);
        QVERIFY(text->state().readOnly && text->state().multiLine && text->state().focusable);
        QCOMPARE(text->text(QAccessible::Name), QStringLiteral("Help text"));
        QVERIFY(!text->text(QAccessible::Description).isEmpty());

        QString printed;
        // Rebuilds the expected text with a newline after every line, the last included; the
        // offsets used below count those newlines as characters.
        for (const QString& line : helpLines())
            printed += line + '\n';
        QCOMPARE(text->text(QAccessible::Value), printed);
        QAccessibleTextInterface* lines = text->textInterface();
        QVERIFY(lines);
        QCOMPARE(qsizetype(lines->characterCount()), printed.size());
        QCOMPARE(lines->text(0, lines->characterCount()), printed);

        int start = -1, end = -1;
        const int problem = int(printed.indexOf(QStringLiteral("【Problem】")));
        // The line at an offset comes back with its newline. It starts at 1 because the first help
        // line is empty and takes up just offset 0, its newline.
        QCOMPARE(lines->textAtOffset(problem, QAccessible::LineBoundary, &start, &end),
            helpLines().at(1) + '\n');
        QCOMPARE(start, 1);

        // A magnifier follows the reading position by the character's place on the screen. Both
        // queries answer at once; one that loops would otherwise show only as CTest's timeout.
        {
            const test::HangGuard guard(
                "a character's place or the character at a place", std::chrono::seconds(10));
            // A round trip: the box of the character must lie within the canvas on the screen, and
            // the centre of that box must lead back to the same offset.
            const QRect onScreen = lines->characterRect(problem);
            QVERIFY(QRect(canvas->mapToGlobal(QPoint(0, 0)), canvas->size()).contains(onScreen));
            QCOMPARE(lines->offsetAtPoint(onScreen.center()), problem);
            // The text's first pixel is its first character; just outside it there is none.
            const QPoint first = canvas->mapToGlobal(canvas->contentsRect().topLeft());
            QCOMPARE(lines->offsetAtPoint(first), 0);
            QCOMPARE(lines->offsetAtPoint(first - QPoint(1, 0)), -1);
            QCOMPARE(lines->offsetAtPoint(first - QPoint(0, 1)), -1);
            // Nor is there below the last line.
            const int below = QFontMetrics(canvas->font()).lineSpacing() * int(helpLines().size());
            QCOMPARE(lines->offsetAtPoint(first + QPoint(0, below + 1)), -1);
        }
        // The caret at a line's end and on an empty line has a place too.
        for (int offset = 0; offset < lines->characterCount(); ++offset) {
            const QRect box = lines->characterRect(offset);
            QVERIFY2(!box.isEmpty(),
                qPrintable(QStringLiteral("offset %1 at %2,%3 %4x%5")
                               .arg(offset)
                               .arg(box.x())
                               .arg(box.y())
                               .arg(box.width())
                               .arg(box.height())));
        }
    }

    // Every activation reprints the same text; announcing each reprint would have it reread.
    void helpTextIsAnnouncedOnlyWhenItChanges()
    {
        if (!ActiveClient::available())
            QSKIP("needs Qt's platform accessibility headers (qt6-base-private-dev)");
        Form2 help;
        QVERIFY(test::showWindow(help));
        QWidget* canvas = help.findChild<QWidget*>("Picture1");

        ActiveClient client;
        // sendEvent() delivers the activation at once; processEvents() then runs whatever was
        // queued in response, so that the counts read afterwards are complete.
        auto reactivate = [&] {
            QEvent activation(QEvent::WindowActivate);
            QCoreApplication::sendEvent(&help, &activation);
            QCoreApplication::processEvents();
        };
        // The window was shown before the client existed, so this first activation is the one
        // expected to announce the text. Counts add up over the test: the two repeats leave the
        // total at 1, and the added line takes it to 2.
        reactivate();
        QCOMPARE(countHeard(iface(canvas), QAccessible::TextUpdated), 1);
        reactivate();
        reactivate();
        QCOMPARE(countHeard(iface(canvas), QAccessible::TextUpdated), 1);
        // The canvas was looked up as a plain QWidget, so it is cast to reach print(), which
        // changes the text without an activation.
        static_cast<HelpCanvas*>(canvas)->print(QStringLiteral("one more line"));
        QCoreApplication::processEvents();
        QCOMPARE(countHeard(iface(canvas), QAccessible::TextUpdated), 2);
    }

    // A copy is confirmed aloud: the notice is a notification whose name, the words it shows,
    // goes out with an alert, so that a screen reader reads it at once.
    void copyNoticeIsReadAsANotification()
    {
        if (!ActiveClient::available())
            QSKIP("needs Qt's platform accessibility headers (qt6-base-private-dev)");
        CopyNotice notice(form_.get());
        ActiveClient client;
        notice.showNotice(QStringLiteral("Copied 3 tosses"));
        QAccessibleInterface* read = iface(&notice);
        QCOMPARE(read->role(), QAccessible::Notification);
        QCOMPARE(read->text(QAccessible::Name), QStringLiteral("Copied 3 tosses"));
        QCOMPARE(lastNameHeard(read), QStringLiteral("Copied 3 tosses"));
        QCOMPARE(countHeard(read, QAccessible::Alert), 1);
    }

private:
    // For controls known to exist: the interface is dereferenced without a null check.
    QString nameOf(const char* name) { return accessible(name)->text(QAccessible::Name); }
    void setCaption(bool face, int k, const QString& caption)
    {
        if (face)
            form_->setLabmeCaption(k, caption.toStdString());
        else
            form_->setTmCaption(k, caption.toStdString());
    }
};

MORVANE_TEST_MAIN(Form1AccessibilityTest)
#include "form1_accessibility_test.moc"

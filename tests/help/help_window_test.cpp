#include "WidgetTestMain.h"
#include "common/Fonts.h"
#include "help/Form2.h"
#include "help/HelpCanvas.h"
#include "help/HelpText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

using namespace morvane;

namespace {

// The window's design in twips; 15 twips are one pixel.
QRect fromTwips(int left, int top, int width, int height)
{
    return { left / 15, top / 15, width / 15, height / 15 };
}

// Condensing a line further than this would no longer read well.
constexpr qreal legibleScale = 0.85;

// A help window opened the way the main window opens it, deleted at the end unless closed.
struct OpenForm {
    QPointer<Form2> form { new Form2 };

    OpenForm()
    {
        form->show();
        form->activateWindow();
    }
    ~OpenForm() { delete form.data(); }

    HelpCanvas* picture() const { return form->findChild<HelpCanvas*>(QStringLiteral("Picture1")); }
    QPushButton* close() const { return form->findChild<QPushButton*>(QStringLiteral("Command1")); }
};

[[nodiscard]] bool activate(QWidget* window)
{
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// Pixels of `area` that are not white.
int inkIn(const QImage& image, const QRect& area)
{
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ink += image.pixelColor(x, y) != Qt::white;
    return ink;
}

// Pixels of the canvas's inside that are not white, as its window draws it: a grab of the canvas
// alone would fill its background white whether the window does or not.
int inkInside(HelpCanvas* canvas)
{
    QWidget* window = canvas->window();
    const QImage shot
        = window->grab(QRect(canvas->mapTo(window, QPoint(0, 0)), canvas->size())).toImage();
    return inkIn(shot, canvas->contentsRect());
}

enum class CloseBy {
    CloseClick,
    ReturnOnClose,
    EnterOnClose,
    SpaceOnClose,
    WindowSystem,
    ReturnOnPicture
};

} // namespace

class HelpWindowTest : public QObject {
    Q_OBJECT
private slots:
    void window();
    void titleBarHints_data();
    void titleBarHints();
    void controls_data();
    void controls();
    void closeButtonUsesThePlatformFont();
    void canvasLook();
    void focusStartsOnCloseThenTabsToCanvas();
    void activationPrintsTheTextOnce();
    void returningToTheWindowReprints();
    void storedLinesSurviveARepaint();
    void paintsOneLinePerLineSpacing();
    void aShowingNeverActivatedPrintsTheText();
    void linesShareOneCondensing();
    void everyLineFitsInsideTheCanvas_data();
    void everyLineFitsInsideTheCanvas();
    void closing_data();
    void closing();
};

// The main window relies on the help window destroying itself and on its first placement.
void HelpWindowTest::window()
{
    OpenForm open;
    Form2* form = open.form;
    QCOMPARE(
        form->windowTitle(), QStringLiteral("Morvane 1＿Help（Problem and Opperation method）"));
    QCOMPARE(form->geometry(), fromTwips(3090, 2040, 9255, 8190));
    QVERIFY(form->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY2(form->minimumSize() != form->maximumSize(), "the border must stay resizable");
    QVERIFY2(!form->testAttribute(Qt::WA_SetPalette), "the background is the platform's");

    // Line1, from 9120, 360 to 120, 360: one black pixel row over the canvas's width.
    const QImage shot = form->grab().toImage();
    for (int x = 8; x <= 608; ++x)
        QCOMPARE(shot.pixelColor(x, 24), QColor(Qt::black));
    QVERIFY(shot.pixelColor(300, 23) != Qt::black);
    QVERIFY(shot.pixelColor(300, 25) != Qt::black);

    const QList<QSize> sizes = form->windowIcon().availableSizes();
    QVERIFY2(!sizes.isEmpty(), "without an icon of its own it shows the application's");
    const QImage icon = form->windowIcon().pixmap(sizes.first()).toImage();
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            QCOMPARE(icon.pixelColor(x, y).alpha(), 0);
}

void HelpWindowTest::titleBarHints_data()
{
    QTest::addColumn<int>("hint");
    QTest::addColumn<bool>("wanted");
    QTest::addRow("top-level window") << int(Qt::Window) << true;
    QTest::addRow("customised title bar") << int(Qt::CustomizeWindowHint) << true;
    QTest::addRow("title shown") << int(Qt::WindowTitleHint) << true;
    QTest::addRow("no system menu") << int(Qt::WindowSystemMenuHint) << false;
    QTest::addRow("no minimise button") << int(Qt::WindowMinimizeButtonHint) << false;
    QTest::addRow("no maximise button") << int(Qt::WindowMaximizeButtonHint) << false;
    QTest::addRow("no close button") << int(Qt::WindowCloseButtonHint) << false;
    QTest::addRow("not always on top") << int(Qt::WindowStaysOnTopHint) << false;
}

// A close box would let the user end the window past its own Close button.
void HelpWindowTest::titleBarHints()
{
    QFETCH(int, hint);
    QFETCH(bool, wanted);
    Form2 form;
    QCOMPARE(form.windowFlags().testFlag(Qt::WindowType(hint)), wanted);
}

void HelpWindowTest::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("takesFocus");
    QTest::addRow("Close button at the top right")
        << "Command1"
        << "QPushButton" << fromTwips(8400, 0, 735, 375) << true;
    // From 9120, 360 to 120, 360, both ends drawn.
    QTest::addRow("line under the button strip") << "Line1"
                                                 << "QFrame" << QRect(8, 24, 601, 1) << false;
    QTest::addRow("text canvas below the line")
        << "Picture1"
        << "morvane::HelpCanvas" << fromTwips(120, 480, 9015, 7575) << true;
}

void HelpWindowTest::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QRect, rect);
    QFETCH(bool, takesFocus);
    Form2 form;
    auto* control = form.findChild<QWidget*>(name);
    QVERIFY(control);
    QVERIFY(control->inherits(qPrintable(className)));
    QCOMPARE(control->geometry(), rect);
    QCOMPARE(control->focusPolicy() != Qt::NoFocus, takesFocus);
}

// Only the Close button keeps the platform's face; a default button would take Enter from it.
void HelpWindowTest::closeButtonUsesThePlatformFont()
{
    Form2 form;
    auto* close = form.findChild<QPushButton*>(QStringLiteral("Command1"));
    QCOMPARE(close->text(), QStringLiteral("Close"));
    QVERIFY(close->font().family() != designFamily());
    QVERIFY(!close->isDefault());
    QVERIFY(!close->autoDefault());
}

// Black text on white inside a single black border, in the design face at 15 px.
void HelpWindowTest::canvasLook()
{
    OpenForm open;
    HelpCanvas* canvas = open.picture();
    QCOMPARE(canvas->font().family(), designFamily());
    QCOMPARE(QFontInfo(canvas->font()).pixelSize(), 15);

    canvas->cls();
    const QRect inside = canvas->contentsRect();
    QCOMPARE(inside, canvas->rect().adjusted(1, 1, -1, -1));
    QCOMPARE(inkInside(canvas), 0);
    const QImage bare = canvas->grab().toImage();
    QCOMPARE(bare.pixelColor(0, 0), QColor(Qt::black));
    QCOMPARE(bare.pixelColor(canvas->width() - 1, canvas->height() - 1), QColor(Qt::black));

    canvas->print(QStringLiteral("■■■■"));
    const QImage printed = canvas->grab().toImage();
    QCOMPARE(printed.pixelColor(inside.left() + 7, inside.top() + 7), QColor(Qt::black));
}

// Enter at the window's opening would otherwise go nowhere, and Tab must reach the canvas.
void HelpWindowTest::focusStartsOnCloseThenTabsToCanvas()
{
    OpenForm open;
    QVERIFY(activate(open.form));
    QCOMPARE(QApplication::focusWidget(), open.close());
    QTest::keyClick(open.close(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), open.picture());
    QTest::keyClick(open.picture(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), open.close());
}

// Each Help click activates the window again; printing without clearing would repeat the text.
void HelpWindowTest::activationPrintsTheTextOnce()
{
    OpenForm open;
    QVERIFY(activate(open.form));
    QCOMPARE(open.picture()->lines(), helpLines());
    for (int i = 0; i < 2; ++i) {
        QEvent activation(QEvent::WindowActivate);
        QCoreApplication::sendEvent(open.form, &activation);
    }
    QCOMPARE(open.picture()->lines(), helpLines());
}

// Coming back from the main window must print the text anew, as every activation does.
void HelpWindowTest::returningToTheWindowReprints()
{
    OpenForm open;
    QWidget other;
    other.setGeometry(700, 100, 200, 100);
    other.show();
    QVERIFY(activate(open.form));
    for (int round = 0; round < 3; ++round) {
        QVERIFY(activate(&other));
        open.picture()->cls();
        QVERIFY(activate(open.form));
        QCOMPARE(open.picture()->lines(), helpLines());
    }
}

// A canvas that drew only when printed would come back blank after being covered.
void HelpWindowTest::storedLinesSurviveARepaint()
{
    OpenForm open;
    HelpCanvas* canvas = open.picture();
    canvas->cls();
    for (const QString& line : helpLines())
        canvas->print(line);
    const QImage first = canvas->grab().toImage();
    QVERIFY(inkInside(canvas) > 1000);

    canvas->hide();
    canvas->show();
    canvas->repaint();
    QCOMPARE(canvas->grab().toImage(), first);

    canvas->cls();
    QCOMPARE(inkInside(canvas), 0);
}

// Lines printed one under another, each a line spacing below the last, empty ones too; a canvas
// that drew them on top of each other or out of step would show a smudge, not the text. Each
// band of the printed canvas must look exactly like its line printed alone at the top.
void HelpWindowTest::paintsOneLinePerLineSpacing()
{
    OpenForm open;
    QVERIFY(activate(open.form));
    HelpCanvas* canvas = open.picture();
    const QStringList lines = helpLines();
    QCOMPARE(canvas->lines(), lines);
    const QRect inside = canvas->contentsRect();
    const int spacing = QFontMetrics(canvas->font()).lineSpacing();
    const QImage printed = canvas->grab().toImage();
    const auto band = [&](int i) {
        return QRect(inside.left(), inside.top() + i * spacing, inside.width(), spacing);
    };

    for (int i = 0; i < lines.size(); ++i) {
        canvas->cls();
        canvas->print(lines.at(i));
        const QImage alone = canvas->grab().toImage().copy(band(0));
        QVERIFY2(inkIn(alone, alone.rect()) > 0 || lines.at(i).isEmpty(),
            qPrintable(QStringLiteral("line %1 left no ink").arg(i + 1)));
        QVERIFY2(printed.copy(band(i)) == alone,
            qPrintable(QStringLiteral("line %1 is not alone in its band at %2 px")
                           .arg(i + 1)
                           .arg(band(i).top())));
    }

    const QRect below(inside.left(), band(lines.size()).top(), inside.width(),
        inside.bottom() - band(lines.size()).top() + 1);
    QVERIFY2(below.height() >= 0, "the last line reaches past the bottom border");
    QCOMPARE(inkIn(printed, below), 0);
    for (int x = 0; x < printed.width(); ++x)
        QCOMPARE(printed.pixelColor(x, printed.height() - 1), QColor(Qt::black));
}

// Drops every activation, as a compositor that maps windows without focus gives none.
class NoActivation : public QObject {
public:
    NoActivation() { QCoreApplication::instance()->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        return event->type() == QEvent::WindowActivate;
    }
};

void HelpWindowTest::aShowingNeverActivatedPrintsTheText()
{
    const NoActivation none;
    Form2 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* canvas = form.findChild<HelpCanvas*>(QStringLiteral("Picture1"));
    QCOMPARE(canvas->lines().size(), 31);
    QCOMPARE(canvas->lines(), helpLines());
    QVERIFY(inkInside(canvas) > 1000);
}

// Lines condensed each by its own factor look set in different type: every line of the text is
// condensed alike, by the least factor that keeps the widest a few pixels off the right border.
void HelpWindowTest::linesShareOneCondensing()
{
    OpenForm open;
    QVERIFY(activate(open.form));
    HelpCanvas* canvas = open.picture();
    const qreal factor = canvas->condensing();
    QVERIFY(factor > 0 && factor <= 1);
    const QFontMetricsF metrics(canvas->font());
    const QRect inside = canvas->contentsRect();
    qreal rightmost = 0;
    for (const QString& line : canvas->lines()) {
        if (line.trimmed().isEmpty())
            continue;
        QCOMPARE(canvas->horizontalScale(line), factor);
        const QString text = line.trimmed();
        const qreal width
            = qMax(metrics.horizontalAdvance(text), metrics.boundingRect(text).right());
        rightmost = qMax(rightmost, canvas->indentWidth(line) + width * factor);
    }
    qInfo("condensing %.3f, rightmost ink at %.1f of %d px", factor, rightmost, inside.width());
    if (factor < 1) {
        // The least factor: the widest line ends at the margin, not short of it.
        QVERIFY2(rightmost <= inside.width() - 3 && rightmost >= inside.width() - 5,
            qPrintable(QString::number(rightmost)));
    }
    // As drawn: no ink in the last three columns before the border.
    const QImage shot = canvas->grab().toImage();
    const QRect strip(inside.right() - 2, inside.top(), 3, inside.height());
    QCOMPARE(inkIn(shot, strip), 0);
}

void HelpWindowTest::everyLineFitsInsideTheCanvas_data()
{
    QTest::addColumn<int>("number");
    for (int number = 1; number <= helpLines().size(); ++number)
        QTest::addRow("line %d", number) << number;
}

// The canvas never wraps, so a line wider than the canvas would lose its end at the border.
void HelpWindowTest::everyLineFitsInsideTheCanvas()
{
    QFETCH(int, number);
    Form2 form;
    auto* canvas = form.findChild<HelpCanvas*>(QStringLiteral("Picture1"));
    const QString line = helpLines().at(number - 1);
    const QFontMetricsF metrics(canvas->font());
    const QRect inside = canvas->contentsRect();
    const qreal scale = canvas->horizontalScale(line);
    const qreal indent = canvas->indentWidth(line);
    const QString text = line.trimmed();
    const qreal natural = qMax(metrics.horizontalAdvance(text), metrics.boundingRect(text).right());
    const QString figures
        = QStringLiteral("%1 at %2 px: %3 px indent + %4 px drawn %5 wide into %6 px")
              .arg(QFontInfo(canvas->font()).family())
              .arg(QFontInfo(canvas->font()).pixelSize())
              .arg(indent, 0, 'f', 1)
              .arg(natural, 0, 'f', 1)
              .arg(scale, 0, 'f', 3)
              .arg(inside.width());
    QCOMPARE(indent, metrics.horizontalAdvance(line.left(line.indexOf(text))));
    QVERIFY2(indent + natural * scale <= inside.width() + 0.01, qPrintable(figures));
    QVERIFY2(scale >= legibleScale, qPrintable(figures));
    QVERIFY2(number * QFontMetrics(canvas->font()).lineSpacing() <= inside.height(),
        qPrintable(QStringLiteral("line %1 falls below the bottom border").arg(number)));
    if (scale < 1.0)
        qInfo().noquote() << figures;
}

void HelpWindowTest::closing_data()
{
    QTest::addColumn<CloseBy>("by");
    QTest::addColumn<bool>("closes");
    QTest::addRow("Close clicked") << CloseBy::CloseClick << true;
    QTest::addRow("Return on Close") << CloseBy::ReturnOnClose << true;
    QTest::addRow("keypad Enter on Close") << CloseBy::EnterOnClose << true;
    QTest::addRow("Space on Close") << CloseBy::SpaceOnClose << true;
    QTest::addRow("window-system close request") << CloseBy::WindowSystem << true;
    QTest::addRow("Return on the canvas, no default button") << CloseBy::ReturnOnPicture << false;
}

// Close must unload the window so that the next Help creates it afresh; nothing else may.
void HelpWindowTest::closing()
{
    QFETCH(CloseBy, by);
    QFETCH(bool, closes);
    OpenForm open;
    QVERIFY(activate(open.form));
    switch (by) {
    case CloseBy::CloseClick:
        open.close()->click();
        break;
    case CloseBy::ReturnOnClose:
        QTest::keyClick(open.close(), Qt::Key_Return);
        break;
    case CloseBy::EnterOnClose:
        QTest::keyClick(open.close(), Qt::Key_Enter, Qt::KeypadModifier);
        break;
    case CloseBy::SpaceOnClose:
        QTest::keyClick(open.close(), Qt::Key_Space);
        break;
    case CloseBy::WindowSystem: {
        // The route of Alt+F4 or a window manager's close: through the native window.
        QCloseEvent request;
        QCoreApplication::sendEvent(open.form->windowHandle(), &request);
        break;
    }
    case CloseBy::ReturnOnPicture:
        QTest::keyClick(open.picture(), Qt::Key_Return);
        break;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(open.form.isNull(), closes);
}

MORVANE_TEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"

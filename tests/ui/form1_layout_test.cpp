/*
 * Checks the look of the Form1 window against fixed numbers: where its controls and table cells
 * stand, their fonts and captions, the pixels they draw, and how little is redrawn when a cell
 * changes. Table cells are not widgets, so lookups by name try the TallyTable first and then the
 * form's child widgets. One form, built once and never shown, serves the tests that read geometry
 * or grab pixels; tests that need an exposed window open a second one. Qt Test runs the slots in
 * the order declared, and captionsFit() leaves its samples in the shared form, so it must stay
 * after tableCells(), which expects blank cells.
 */
#include "ShownForm1.h"
#include "WidgetTestMain.h"
#include "common/Fonts.h"
#include "main/Form1.h"
#include "main/TallyTable.h"

#include <QFontInfo>
#include <QLabel>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace morvane;

namespace {

// A twip is 1/1440 inch, so at 96 dpi a pixel is 15 twips. The figures passed in this test are
// multiples of 15, so the integer division loses nothing: twips(240, 7800, 855, 495) is 57 by 33
// pixels at (16, 520).
QRect twips(int left, int top, int width, int height)
{
    return { left / 15, top / 15, width / 15, height / 15 };
}

// A boxed label's look: a black border of one pixel all round, the caption centred across.
// `trailing` is the advance of what the caption ends in that draws no ink (a space).
void checkBoxedAndCentred(const QImage& image, bool captioned, int trailing)
{
    const int w = image.width();
    const int h = image.height();
    for (int x = 0; x < w; ++x)
        QVERIFY2(image.pixelColor(x, 0) == Qt::black && image.pixelColor(x, h - 1) == Qt::black,
            qPrintable(QStringLiteral("top or bottom border at x %1").arg(x)));
    for (int y = 0; y < h; ++y)
        QVERIFY2(image.pixelColor(0, y) == Qt::black && image.pixelColor(w - 1, y) == Qt::black,
            qPrintable(QStringLiteral("left or right border at y %1").arg(y)));
    // The pixel just inside the corner of the border stands for the background, so a caption must
    // not reach it.
    const QColor background = image.pixelColor(1, 1);
    // These start outside the image on opposite sides: with no ink found, last stays -1, which is
    // how an empty box is told from a captioned one.
    int first = w;
    int last = -1;
    for (int x = 1; x < w - 1; ++x) {
        for (int y = 1; y < h - 1; ++y) {
            if (image.pixelColor(x, y) != background) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    QCOMPARE(last >= 0, captioned);
    if (!captioned)
        return;
    // Both margins count the blank columns between border and ink. In a box 121 wide with ink from
    // 11 to 105, left is 10 and right is 14; a trailing space of 4 px accounts for the difference,
    // since 10 + 4 - 14 is 0.
    const int left = first - 1;
    const int right = (w - 2) - last;
    // Two pixels of slack allow for the side bearings of the glyphs and for an odd pixel that
    // cannot be split.
    QVERIFY2(std::abs(left + trailing - right) <= 2,
        qPrintable(QStringLiteral("%1 px left of the caption, %2 px right").arg(left).arg(right)));
}

// A paint device that draws nothing and notes where each drawing stood: a cell is drawn in its
// own coordinates, so the painter's origin names the cell.
class OriginRecorder : public QPaintDevice {
public:
    explicit OriginRecorder(QSize size)
        : size_(size)
    {
    }
    QPaintEngine* paintEngine() const override { return &engine_; }
    const QSet<QPoint>& origins() const { return engine_.origins; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            // With 96 dpi and a pixel ratio of 1 the drawing is not scaled, so recorded origins
            // can be compared with cell positions in pixels.
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // The same ratio of 1, in the fixed-point form from which Qt reads fractional ratios.
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    struct Engine : QPaintEngine {
        QSet<QPoint> origins;
        // QPainter does not start on an engine whose begin() returns false, and then nothing would
        // be recorded.
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override { }
        Type type() const override { return User; }
        // Maps (0, 0) through the painter's current transform, which gives its origin on the
        // device. The set keeps equal points once, so a cell that draws a fill, a frame and a
        // caption still counts as one.
        void note() { origins.insert(state->transform().map(QPoint(0, 0))); }
        void drawRects(const QRect*, int) override { note(); }
        void drawRects(const QRectF*, int) override { note(); }
        void drawLines(const QLine*, int) override { note(); }
        void drawLines(const QLineF*, int) override { note(); }
        void drawPath(const QPainterPath&) override { note(); }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override { note(); }
        void drawTextItem(const QPointF&, const QTextItem&) override { note(); }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { note(); }
    };
    QSize size_;
    // QPaintDevice declares paintEngine() const but has it return a non-const pointer, hence
    // mutable.
    mutable Engine engine_;
};

} // namespace

class Form1LayoutTest : public QObject, protected test::ShownForm1 {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        form_ = std::make_unique<Form1>(cues_, random_, clock_); // laid out, never shown
    }

    void window()
    {
        QCOMPARE(form_->windowTitle(), QStringLiteral("Morvane 1 （Simulation with coin toss）"));
        QCOMPARE(form_->geometry(), twips(2520, 1485, 10470, 8685));
        const Qt::WindowFlags flags = form_->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        // CustomizeWindowHint turns off Qt's default title bar hints, so only those asked for by
        // name remain.
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        for (Qt::WindowType button : { Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                 Qt::WindowMaximizeButtonHint, Qt::WindowSystemMenuHint })
            QVERIFY2(!flags.testFlag(button), "the title bar must offer no window buttons");
        QVERIFY(!form_->windowIcon().isNull());
        QCOMPARE(form_->windowIcon().pixmap(32, 32).toImage().pixelColor(1, 1), QColor(0, 0, 255));
    }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");

        auto row = [](const char* name, QRect rect, const char* text, int px, bool bold) {
            QTest::addRow("%s", name)
                << QString::fromUtf8(name) << rect << QString::fromUtf8(text) << px << bold;
        };
        row("Command3", twips(0, 0, 975, 375), "Exit", 12, false);
        row("Label1", twips(1680, 0, 6135, 375), "Morvane (part 1)", 21, true);
        row("Command6", twips(8520, 0, 975, 375), "Help", 12, false);
        row("Command2", twips(9480, 0, 975, 375), "Init", 12, false);
        row("Command1", twips(240, 7800, 855, 495), "コイン止まる", 16, true);
        row("Command5", twips(3000, 7920, 1335, 495), "AutoStop", 16, true);
        row("Command4", twips(4680, 7920, 1335, 495), "AutoStart", 16, true);
        // Beyond the design: right of the coin (456..487), on AutoStart's row, in its face.
        row("runsButton", QRect(528, 528, 144, 33), "Runs and chart", 16, true);
        // Row headers, block by block: 9.75 pt is 13 px, 11.25 pt 15 px, 9 pt 12 px.
        row("Label2", twips(240, 600, 1815, 375), "Number of times", 13, true);
        row("Label4", twips(240, 960, 1815, 375), "Front or Back", 15, true);
        row("Label12", twips(240, 1320, 1815, 375), "Number of change", 12, true);
        row("Label3", twips(240, 1800, 1815, 375), "Number of times", 13, true);
        row("Label5", twips(240, 2160, 1815, 375), "Front or Back", 15, true);
        row("Label13", twips(240, 2520, 1815, 375), "Number of change", 12, true);
        row("Label6", twips(240, 3000, 1815, 375), "Number of times", 13, true);
        row("Label7", twips(240, 3360, 1815, 375), "Front or Back", 15, true);
        row("Label14", twips(240, 3720, 1815, 375), "Number of change", 12, true);
        // The space at the end belongs to the caption and is centred with it, which moves the ink
        // to the left; controls() passes its width on as trailing.
        row("Label8", twips(240, 4200, 1815, 375), "Number of times ", 13, true);
        row("Label9", twips(240, 4560, 1815, 375), "Front or Back", 15, true);
        row("Label15", twips(240, 4920, 1815, 375), "Number of change", 12, true);
        row("Label16", twips(240, 5400, 1815, 375), "Number of times", 13, true);
        row("Label11", twips(240, 5760, 1815, 375), "Front or Back", 15, true);
        row("Label10", twips(240, 6120, 1815, 375), "Number of change", 12, true);
        row("Label19", twips(240, 6600, 1815, 375), "Number of times ", 13, true);
        row("Label18", twips(240, 6960, 1815, 375), "Front or Back", 15, true);
        row("Label17", twips(240, 7320, 1815, 375), "Number of change", 12, true);
        // The cells chosen lie at the edges of the grid, which has 17 columns 480 twips apart in
        // blocks 1200 apart. Number 17 ends the first block at 2040 + 16 * 480 = 9720, number 18
        // starts the second one row of blocks lower, and number 100 is in column 14 of the sixth,
        // at 2040 + 14 * 480 = 8760.
        row("Lab(1)", twips(2040, 600, 495, 375), "1", 20, true);
        row("Labme(17)", twips(9720, 960, 495, 375), "", 20, true);
        row("tm(18)", twips(2040, 2520, 495, 375), "", 20, true);
        row("Lab(83)", twips(8760, 5400, 495, 375), "83", 20, true);
        row("Lab(86)", twips(2040, 6600, 495, 375), "86", 20, true);
        row("Labme(100)", twips(8760, 6960, 495, 375), "", 20, true);
        row("tm(100)", twips(8760, 7320, 495, 375), "", 20, true);
    }

    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        // Row headers are cells of the table too, so most rows of the data take this branch; the
        // buttons and the title go on to the widget lookup below.
        if (const TallyCell* cell = table()->cell(name)) {
            // Drawn by the table, as a boxed label with its caption centred would be.
            QCOMPARE(
                QRect(table()->mapTo(form_.get(), cell->rect.topLeft()), cell->rect.size()), rect);
            // QFontInfo tells the size of the font really in use, where the QFont itself would
            // only repeat what was asked for.
            QTEST(QFontInfo(cell->font).pixelSize(), "pixelSize");
            QTEST(cell->font.bold(), "bold");
            QCOMPARE(cell->font.family(), designFamily());
            QTEST(cell->text, "text");
            QCOMPARE(cell->lineWidth, 1);
            const QString drawn = cell->text.trimmed();
            // The caption's advance less that of its trimmed text: the width of one space for
            // "Number of times ", and 0 for a caption without spaces at its ends.
            const int trailing = QFontMetrics(cell->font).horizontalAdvance(cell->text)
                - QFontMetrics(cell->font).horizontalAdvance(drawn);
            checkBoxedAndCentred(form_->grab(rect).toImage(), !drawn.isEmpty(), trailing);
            return;
        }
        QWidget* widget = form_->findChild<QWidget*>(name);
        QVERIFY2(widget, qPrintable(name));
        QCOMPARE(widget->geometry(), rect);
        QTEST(QFontInfo(widget->font()).pixelSize(), "pixelSize");
        QTEST(widget->font().bold(), "bold");
        QCOMPARE(widget->font().family(), designFamily());
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            QTEST(label->text(), "text");
            QCOMPARE(label->alignment(), Qt::AlignCenter);
            QCOMPARE(label->frameShape(), QFrame::Box);
        } else {
            QTEST(qobject_cast<QPushButton*>(widget)->text(), "text");
        }
    }

    void lineAndCoins()
    {
        auto* line = form_->findChild<QWidget*>("Line1");
        QVERIFY(line);
        QCOMPARE(line->geometry(), QRect(0, 24, 697, 1));
        QCOMPARE(line->palette().color(QPalette::Window), QColor(Qt::black));
        // Both coins occupy the same rectangle, so the form must show just one of them; before any
        // toss that is coin 1.
        for (int k : { 1, 2 }) {
            auto* coin = form_->findChild<QLabel*>(QStringLiteral("coin(%1)").arg(k));
            QVERIFY(coin);
            QCOMPARE(coin->geometry(), twips(6840, 7920, 480, 480));
            QCOMPARE(form_->coin().isShowing(k), k == 1);
        }
    }

    // A toss redraws the cells it writes and nothing else of the table: the run's drawing per
    // toss stays that of three cells, not of 318.
    void aTossRepaintsOnlyTheCellsItChanges()
    {
        test::ShownForm1 shown;
        QVERIFY(shown.tryOpenForm1(test::Timers::Real, test::Shown::Exposed));
        struct PaintSpy : QObject {
            QRegion painted;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() == QEvent::Paint)
                    painted += static_cast<QPaintEvent*>(event)->region();
                return QObject::eventFilter(watched, event);
            }
        } spy;
        TallyTable* table = shown.table();
        QTRY_VERIFY(table->isVisible());
        // Lets the paints left over from opening the window go by before the spy is installed;
        // they would otherwise be counted as the first write's.
        QCoreApplication::processEvents();
        table->installEventFilter(&spy);
        // One write of each kind a toss makes: balance, face and colour. The colour goes to a cell
        // without a caption, and that cell must be repainted all the same.
        for (const auto& [name, write] :
            std::initializer_list<std::pair<const char*, std::function<void(Form1&)>>> {
                { "tm(5)", [](Form1& form) { form.setTmCaption(5, "-3"); } },
                { "Labme(5)", [](Form1& form) { form.setLabmeCaption(5, "裏"); } },
                { "Labme(40)", [](Form1& form) { form.setLabmeForeColor(40, lightBlue); } },
            }) {
            spy.painted = QRegion();
            write(*shown.form_);
            const QRect cell = table->cell(QString::fromLatin1(name))->rect;
            // A write only schedules the repaint, so the test waits for it to arrive. The
            // comparison after it is exact: a region larger than the cell fails as well as a
            // smaller one.
            QTRY_VERIFY2(!spy.painted.isEmpty(), name);
            QCOMPARE(spy.painted, QRegion(cell));
        }
        // The same caption again draws nothing.
        spy.painted = QRegion();
        shown.form_->setTmCaption(5, "-3");
        shown.form_->setLabmeForeColor(40, lightBlue);
        // Gives a repaint scheduled by mistake the chance to arrive before the region is checked.
        QCoreApplication::processEvents();
        QVERIFY(spy.painted.isEmpty());
        table->removeEventFilter(&spy);
    }

    // A toss writes its column and switches Init, whose button the see-through table lies
    // under: the table draws the cells that dirty region touches, not every cell inside the
    // rectangle around it.
    void aTossDrawsOnlyTheCellsItsRegionTouches()
    {
        test::ShownForm1 shown;
        QVERIFY(shown.tryOpenForm1(test::Timers::Virtual, test::Shown::Exposed));
        TallyTable* table = shown.table();
        const QWidget* init = shown.button("Command2");
        // The button's rectangle in the table's own coordinates, which are the ones that cells and
        // the rendered region use.
        const QRect underInit(table->mapFrom(shown.form_.get(), init->pos()), init->size());
        const QRect face = table->cell(QStringLiteral("Labme(5)"))->rect;
        const QRect change = table->cell(QStringLiteral("tm(5)"))->rect;
        // Two cells in column 5 and a patch at the top right corner: small areas, but the
        // rectangle around them spans many cells that none of them touches.
        const QRegion dirty = QRegion(face) + QRegion(change) + QRegion(underInit);
        QSet<QPoint> touched;
        int inBounds = 0;
        for (const TallyCell& cell : table->cells()) {
            if (dirty.intersects(cell.rect))
                touched.insert(cell.rect.topLeft());
            inBounds += cell.rect.intersects(dirty.boundingRect()) ? 1 : 0;
        }
        // A precondition of the test. If the bounds held hardly more cells than the region
        // touches, a table that drew by the bounding rectangle would pass too.
        QVERIFY2(inBounds > 2 * touched.size(), "the region must leave cells out of its bounds");
        OriginRecorder recorder(table->size());
        // Empty flags leave out the window background and the child widgets, so the recorder sees
        // only what the table itself paints.
        table->render(&recorder, QPoint(), dirty, QWidget::RenderFlags());
        // The region's top left corner is drawn at the target's origin.
        QSet<QPoint> drawn;
        for (const QPoint& origin : recorder.origins())
            drawn.insert(origin + dirty.boundingRect().topLeft());
        drawn.remove(dirty.boundingRect().topLeft()); // the sheet's own, if any
        QVERIFY(drawn.contains(face.topLeft()));
        QVERIFY(drawn.contains(change.topLeft()));
        // An upper bound is enough here, because the two checks above already make sure that the
        // toss's own cells were drawn.
        QVERIFY2(drawn.size() <= touched.size(),
            qPrintable(QStringLiteral("%1 cells drawn for %2 touched")
                           .arg(drawn.size())
                           .arg(touched.size())));
    }

    // The one control beyond the design covers none of the designed ones and leaves every
    // pixel of the window outside its own rectangle as it was: the screen with the button and
    // with it hidden differ only there, and there the design shows bare window face.
    void runsButtonLeavesTheDesignAlone()
    {
        const QRect runsRect(528, 528, 144, 33);
        // findChildren() lists hidden widgets too, so the coin not showing and Command1 are
        // covered. Widgets in windows of their own are skipped, and so is the table, whose sheet
        // may lie under the button; its cells are checked one by one below.
        for (const QWidget* widget : form_->findChildren<QWidget*>()) {
            if (widget->objectName() != QLatin1String("runsButton")
                && widget->window() == form_.get() && widget != table())
                QVERIFY2(!QRect(widget->mapTo(form_.get(), QPoint(0, 0)), widget->size())
                              .intersects(runsRect),
                    qPrintable(widget->objectName()));
        }
        for (const TallyCell& cell : table()->cells())
            QVERIFY2(!QRect(table()->mapTo(form_.get(), cell.rect.topLeft()), cell.rect.size())
                          .intersects(runsRect),
                qPrintable(cell.name));

        test::ShownForm1 shown;
        QVERIFY(shown.tryOpenForm1(test::Timers::Virtual, test::Shown::Exposed));
        Form1& form = *shown.form_;
        QPushButton* runs = shown.button("runsButton");
        QVERIFY(runs && runs->isVisible());
        // Reads the pixels from the screen, after pending events have been handled. One common
        // format without alpha lets both pictures be compared pixel by pixel.
        const auto onScreen = [&form] {
            QCoreApplication::processEvents();
            return form.screen()
                ->grabWindow(form.winId())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        QImage with;
        // (600, 544) is the middle of the button, 528 + 72 across and 528 + 16 down; (508, 544)
        // lies in the gap between the coin, which ends at 487, and the button. The two differ only
        // once the button is on the screen, and since that can take a while the grab is repeated
        // inside the condition.
        QTRY_VERIFY((with = onScreen()).pixelColor(600, 544) != with.pixelColor(508, 544));
        runs->hide();
        QImage without;
        QTRY_VERIFY((without = onScreen()).pixelColor(600, 544) == without.pixelColor(508, 544));
        runs->show();
        // The window's 10470 by 8685 twips in pixels, which also shows that the grab was not
        // scaled.
        QCOMPARE(with.size(), QSize(698, 579));
        QCOMPARE(without.size(), with.size());
        const QColor face = without.pixelColor(508, 544);
        int differing = 0;
        for (int y = 0; y < with.height(); ++y) {
            for (int x = 0; x < with.width(); ++x) {
                if (runsRect.contains(x, y)) {
                    QVERIFY2(without.pixelColor(x, y) == face,
                        qPrintable(
                            QStringLiteral("design under the button at %1,%2").arg(x).arg(y)));
                    // Counts the pixels the button changes. Its rectangle holds 144 * 33 = 4752,
                    // so the 500 demanded below is about a tenth: face, frame or caption must
                    // really be there.
                    differing += with.pixelColor(x, y) != face;
                } else if (with.pixel(x, y) != without.pixel(x, y)) {
                    QFAIL(qPrintable(QStringLiteral("%1,%2 changed by the button").arg(x).arg(y)));
                }
            }
        }
        QVERIFY2(differing > 500, "the button is not drawn in its rectangle");
    }

    void hiddenCommand1()
    {
        // The toss step's own button: a user who saw it could toss outside the timed cycle.
        test::ShownForm1 shown;
        QVERIFY(shown.tryOpenForm1(test::Timers::Real, test::Shown::Exposed));
        auto* command1 = shown.button("Command1");
        QVERIFY(command1);
        QCOMPARE(command1->text(), QStringLiteral("コイン止まる"));
        QVERIFY(!command1->isVisible());
        QVERIFY(!command1->isEnabled());
        // Without a focus policy the Tab key cannot reach the button either.
        QCOMPARE(command1->focusPolicy(), Qt::NoFocus);
        // AutoStart enables it; it must stay out of sight all the same.
        shown.button("Command4")->click();
        QVERIFY(command1->isEnabled());
        QVERIFY(!command1->isVisible());
        shown.button("Command5")->click();
    }

    void tableCells()
    {
        // The 300 cells and 18 headers, each where its block and column put it.
        int numberCells = 0;
        for (int k = 1; k <= 100; ++k) {
            // Block and column, both from 0: k = 17 gives block 0, column 16, and k = 18 gives
            // block 1, column 0, whose face cell stands at (2040 / 15, 2160 / 15) = (136, 144).
            const int r = (k - 1) / 17;
            const int c = (k - 1) % 17;
            const TallyCell* number = cell(QStringLiteral("Lab(%1)").arg(k));
            const TallyCell* face = cell(QStringLiteral("Labme(%1)").arg(k));
            const TallyCell* change = cell(QStringLiteral("tm(%1)").arg(k));
            QVERIFY(number && face && change);
            // Counts matches instead of checking each, so the total of 100 is compared once after
            // the loop.
            numberCells += number->text == QString::number(k);
            QCOMPARE(table()->mapTo(form_.get(), face->rect.topLeft()),
                QPoint((2040 + 480 * c) / 15, (960 + 1200 * r) / 15));
            QCOMPARE(table()->mapTo(form_.get(), change->rect.topLeft()),
                QPoint((2040 + 480 * c) / 15, (1320 + 1200 * r) / 15));
            QCOMPARE(face->text, QString());
            QVERIFY(face->filled && change->filled);
            QVERIFY(!number->filled);
            // Filled on white, and the number cells on the window's own colour.
            const QImage drawn = form_->grab(change->rect).toImage();
            // The cell has no caption yet, so its middle pixel shows the fill; a written balance
            // could put ink there.
            QCOMPARE(
                drawn.pixelColor(drawn.width() / 2, drawn.height() / 2), QColor(255, 255, 255));
            // Cut in by one pixel on each side to leave out the border, so that (1, 1) is
            // background close to the corner, away from the digits.
            const QImage unfilled = form_->grab(number->rect.adjusted(1, 1, -1, -1)).toImage();
            QCOMPARE(unfilled.pixelColor(1, 1), form_->palette().color(QPalette::Window));
        }
        QCOMPARE(numberCells, 100);
        // 3 * 100 cells for number, face and balance, and 6 blocks * 3 row headers: no cell is
        // missing and none is extra.
        QCOMPARE(table()->cells().size(), std::size_t(318));
        auto* title = form_->findChild<QLabel*>("Label1");
        QCOMPARE(title->palette().color(QPalette::Window), QColor(0, 255, 255));
        // A plain label paints its palette's Window colour only with this set; without it the cyan
        // checked above would not be seen.
        QVERIFY(title->autoFillBackground());
    }

    void faceCellBorderStaysBlack()
    {
        // A frame drawn in the caption's colour would tint the grid red or blue around each toss.
        form_->setLabmeForeColor(1, lightRed);
        form_->setLabmeCaption(1, "裏");
        const QImage image = form_->grab(cell("Labme(1)")->rect).toImage();
        QCOMPARE(image.pixelColor(0, image.height() / 2), QColor(Qt::black));
        QCOMPARE(image.pixelColor(image.width() / 2, 0), QColor(Qt::black));
        int red = 0;
        // Starts two pixels in, so that a border drawn in red could not be counted as the caption.
        // Only pure red counts, which leaves out the blended edges of the glyph.
        for (int y = 2; y < image.height() - 2; ++y)
            for (int x = 2; x < image.width() - 2; ++x)
                red += image.pixelColor(x, y) == QColor(255, 0, 0);
        QVERIFY2(red > 10, "the caption lost its colour");
        // The form is shared with the tests that follow, so the cell is left blank again.
        form_->setLabmeCaption(1, "");
    }

    void japaneseFaceStandsIn()
    {
        // fontconfig alone would hand back DejaVu Sans, which has no kana, for the design name.
        const QFontInfo info(form_->font());
        QVERIFY2(info.family().contains("Gothic") || info.family().contains("CJK"),
            qPrintable(info.family()));
        QVERIFY(QFontMetrics(form_->font()).inFont(QChar(0x8868))); // 表
        QVERIFY(QFontMetrics(form_->font()).inFont(QChar(0x88CF))); // 裏
    }

    void captionsFit_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sample");
        for (const char* name : { "Command2", "Command3", "Command4", "Command5", "Command6",
                 "Label1", "Label2", "Label8", "Label4", "Label12" })
            QTest::addRow("%s", name) << QString::fromUtf8(name) << QString();
        QTest::addRow("front in a face cell") << "Labme(1)" << QStringLiteral("表");
        QTest::addRow("back in a face cell") << "Labme(1)" << QStringLiteral("裏");
        QTest::addRow("balance -12") << "tm(1)" << QStringLiteral("-12");
        QTest::addRow("balance -99") << "tm(1)" << QStringLiteral("-99");
        // The lowest balance there is, after a hundred backs, and the widest text a balance cell
        // has to hold.
        QTest::addRow("balance -100") << "tm(1)" << QStringLiteral("-100");
        QTest::addRow("number 100") << "Lab(100)" << QString();
    }

    void captionsFit()
    {
        QFETCH(QString, name);
        QFETCH(QString, sample);
        if (const TallyCell* cell = table()->cell(name)) {
            if (!sample.isEmpty()) {
                // Takes the number out of the name: "tm(1)" gives "1)" after the bracket, and
                // without its last character "1".
                const int k = name.section('(', 1).chopped(1).toInt();
                if (name.startsWith("tm"))
                    form_->setTmCaption(k, sample.toStdString());
                else
                    form_->setLabmeCaption(k, sample.toStdString());
            }
            QCOMPARE(cell->text, sample.isEmpty() ? cell->text : sample);
            // The font is read after the caption is set, because a caption too wide for its cell
            // gets a narrower font of its own, as -100 does. Spaces at the ends draw no ink and
            // are not counted.
            const int width = QFontMetrics(cell->font).horizontalAdvance(cell->text.trimmed());
            // The border takes one pixel on each side: a cell of 495 twips is 33 px wide and
            // leaves 31 for the caption.
            const int room = cell->rect.width() - 2;
            QVERIFY2(
                width <= room, qPrintable(QStringLiteral("%1 px in %2 px").arg(width).arg(room)));
            return;
        }
        QWidget* widget = form_->findChild<QWidget*>(name);
        QVERIFY(widget);
        QString text = sample;
        if (text.isEmpty()) {
            if (auto* label = qobject_cast<QLabel*>(widget))
                text = label->text();
            else
                text = qobject_cast<QPushButton*>(widget)->text();
        }
        const int width = QFontMetrics(widget->font()).horizontalAdvance(text.trimmed());
        const int room = widget->width() - 2;
        QVERIFY2(width <= room, qPrintable(QStringLiteral("%1 px in %2 px").arg(width).arg(room)));
    }
};

MORVANE_TEST_MAIN(Form1LayoutTest)
#include "form1_layout_test.moc"

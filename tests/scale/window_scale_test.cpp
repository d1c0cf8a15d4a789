#include "ScaleProbe.h"
#include "ShownForm1.h"
#include "WidgetTestMain.h"
#include "common/CommandButton.h"
#include "help/Form2.h"
#include "help/HelpCanvas.h"
#include "main/Form1.h"

#include <QAccessible>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QtTest>

using namespace morvane;
using namespace morvane::test;

// Runs on one offscreen screen of 1280 x 1024 (one-screen.json).

namespace {

constexpr QSize form1Design { 698, 579 };
constexpr QSize form2Design { 617, 546 };

enum class Sizing { Resize, Maximise, FullScreenKey };

} // namespace

Q_DECLARE_METATYPE(Sizing)

namespace {

// Brings `window` to the size a row asks for, the way a user or the window manager would.
[[nodiscard]] bool bringTo(QWidget* window, Sizing how, QSize size)
{
    const QRect screen = window->screen()->geometry();
    switch (how) {
    case Sizing::Resize: {
        if (window->windowState() != Qt::WindowNoState)
            window->showNormal();
        window->resize(size);
        // Never below the designed size, which is the window's minimum.
        const QSize held = size.expandedTo(window->minimumSize());
        return QTest::qWaitFor([&] { return window->size() == held; });
    }
    case Sizing::Maximise:
        // The frame, drawn or not, fills the screen's free space.
        window->showMaximized();
        return QTest::qWaitFor([&] {
            return window->isMaximized()
                && window->frameGeometry().size() == window->screen()->availableSize();
        });
    case Sizing::FullScreenKey:
        QTest::keyClick(window, Qt::Key_F11);
        return QTest::qWaitFor(
            [&] { return window->isFullScreen() && window->size() == screen.size(); });
    }
    return false;
}

void addSizeRows()
{
    QTest::addColumn<Sizing>("how");
    QTest::addColumn<QSize>("size");
}

QString describe(const std::vector<Run>& runs)
{
    QStringList parts;
    for (const Run& run : runs)
        parts << QStringLiteral("%1+%2").arg(run.start).arg(run.length);
    return parts.join(' ');
}

} // namespace

class WindowScaleTest : public QObject, protected ShownForm1 {
    Q_OBJECT

private slots:
    void initTestCase();
    void form1Sizes_data();
    void form1Sizes();
    void oddScales_data();
    void oddScales();
    void clicksHitScaledButtons_data();
    void clicksHitScaledButtons();
    void focusRingGrowsWithTheWindow_data();
    void focusRingGrowsWithTheWindow();
    void menuGrowsWithTheWindow_data();
    void menuGrowsWithTheWindow();
    void form2Sizes_data();
    void form2Sizes();
    void cleanupTestCase();

private:
    static QWidget* shownWindow(const char* name)
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String(name) && window->isVisible())
                return window;
        }
        return nullptr;
    }
    void checkForm1Pixels(const ExpectedFit& fit, const QImage& shot);
    void checkGrid(const ExpectedFit& fit, const QImage& shot);
    void checkCaptionsFit();

    QImage designedShot_; // taken before the window was ever resized
    int blueAtDesign_ = 0;
    std::unique_ptr<Form2> help_;
    QImage helpDesignedShot_;
    QRect helpCharacterAtDesign_; // in the window's coordinates
    QList<qreal> helpCondensingAtDesign_;
    int ringAtDesign_ = 0; // columns of the focus ring at the designed size
    int menuHeightAtDesign_ = 0;
};

void WindowScaleTest::initTestCase()
{
    QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(1280, 1024));
    const auto captions = [](Form1& form) {
        form.setLabmeForeColor(1, lightBlue);
        form.setLabmeCaption(1, "表");
        form.setTmCaption(2, "-100"); // condensed to fit at the designed size already
    };
    QVERIFY(tryOpenForm1(Timers::Virtual, Shown::Active, showDeadlineMs, captions));
    designedShot_ = form_->grab().toImage();
    QCOMPARE(designedShot_.size(), form1Design);
}

void WindowScaleTest::form1Sizes_data()
{
    addSizeRows();
    // In this order, on one window: the last row comes back to where the first began.
    QTest::addRow("designed") << Sizing::Resize << form1Design;
    QTest::addRow("1.3 times") << Sizing::Resize << QSize(908, 753);
    QTest::addRow("1.5 times") << Sizing::Resize << QSize(1047, 869);
    QTest::addRow("1.5 times, wider: centred across") << Sizing::Resize << QSize(1400, 869);
    QTest::addRow("1.5 times, taller: centred down") << Sizing::Resize << QSize(1047, 1000);
    QTest::addRow("maximised") << Sizing::Maximise << QSize();
    QTest::addRow("full screen by F11") << Sizing::FullScreenKey << QSize();
    QTest::addRow("F11 again: maximised") << Sizing::FullScreenKey << QSize();
    QTest::addRow("narrower than designed: no shrinking") << Sizing::Resize << QSize(600, 500);
    QTest::addRow("1000 x 500: held at the designed height") << Sizing::Resize << QSize(1000, 500);
    QTest::addRow("back to designed") << Sizing::Resize << form1Design;
}

// Every part of the main window grows by one scale and stays centred; the designed size stays
// pixel for pixel what it was before any resize.
void WindowScaleTest::form1Sizes()
{
    QFETCH(Sizing, how);
    QFETCH(QSize, size);
    if (QByteArray(QTest::currentDataTag()).startsWith("F11 again")) {
        QTest::keyClick(form_.get(), Qt::Key_F11);
        QTRY_VERIFY(!form_->isFullScreen() && form_->isMaximized());
        QTRY_COMPARE(form_->frameGeometry().size(), form_->screen()->availableSize());
    } else {
        QVERIFY(bringTo(form_.get(), how, size));
    }
    // Content scales up only, so a window smaller than designed would cut it off.
    QCOMPARE(form_->minimumSize(), form1Design);
    QVERIFY(form_->width() >= form1Design.width() && form_->height() >= form1Design.height());
    const ExpectedFit fit(form_->size(), form1Design);
    qInfo("window %dx%d, scale %.4f", form_->width(), form_->height(), fit.scale);
    const QImage shot = form_->grab().toImage();

    if (fit.scale == 1.0) {
        // Centred in a window wider than designed.
        const QRect seen = QRect(fit.pixel({ 0, 0 }), form1Design).intersected(shot.rect());
        QVERIFY2(shot.copy(seen) == designedShot_.copy(seen.translated(-seen.topLeft())),
            "at the designed scale the window must look as before any resize");
    }
    if (shot.width() < form1Design.width())
        return; // what shows is the designed window's top left, compared above
    checkForm1Pixels(fit, shot);

    // The coin at any larger size is the 2x drawing reduced, never the 1x one enlarged.
    const auto* coin = form_->findChild<QLabel*>("coin(1)");
    if (coin->width() > 32) {
        const QImage shown = coin->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(shown.size(), coin->size());
        const auto drawnFrom = [&](const char* name) {
            QImage drawn
                = QImage(QString::fromLatin1(name))
                      .scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_ARGB32);
            drawn.setDevicePixelRatio(shown.devicePixelRatio());
            return drawn;
        };
        QCOMPARE(shown, drawnFrom(":/coin1@2x.png"));
        QVERIFY(shown != drawnFrom(":/coin1.png"));
    }

    // The title strip, measured: about 1.7 times as wide when maximised on this screen.
    const auto* title = form_->findChild<QLabel*>("Label1");
    QVERIFY(std::abs(title->width() - 409 * fit.scale) <= 1.5);
    QVERIFY(std::abs(title->x() - fit.at({ 112, 0 }).x()) <= 1.5);

    // The runs button, 528..671 x 528..560 as laid out, moves and grows with the design, its
    // caption as large as AutoStart's beside it.
    const QRect runs = button("runsButton")->geometry();
    const QPointF runsAt = fit.at({ 528, 528 });
    QVERIFY2(std::abs(runs.x() - runsAt.x()) <= 1.5 && std::abs(runs.y() - runsAt.y()) <= 1.5
            && std::abs(runs.width() - 144 * fit.scale) <= 1.5
            && std::abs(runs.height() - 33 * fit.scale) <= 1.5,
        qPrintable(QStringLiteral("runs button at %1,%2 %3x%4")
                       .arg(runs.x())
                       .arg(runs.y())
                       .arg(runs.width())
                       .arg(runs.height())));
    QCOMPARE(QFontInfo(button("runsButton")->font()).pixelSize(),
        QFontInfo(button("Command4")->font()).pixelSize());
    QVERIFY(std::abs(QFontInfo(button("runsButton")->font()).pixelSize() - 16 * fit.scale) <= 1.5);

    checkCaptionsFit();
    if (QTest::currentTestFailed())
        return;

    // What a screen reader is told follows the widgets.
    const QRect told = accessible("Labme(17)")->rect();
    const QPointF expected = fit.at({ 648, 64 }) + QPointF(form_->mapToGlobal(QPoint(0, 0)));
    QVERIFY2((QPointF(told.topLeft()) - expected).manhattanLength() <= 2.0,
        qPrintable(QStringLiteral("told %1,%2").arg(told.x()).arg(told.y())));
    QVERIFY(std::abs(told.width() - 33 * fit.scale) <= fit.scale + 1);
}

void WindowScaleTest::checkForm1Pixels(const ExpectedFit& fit, const QImage& shot)
{
    struct Sample {
        const char* what;
        QPointF designed;
        QColor colour;
    };
    const Sample samples[] = {
        { "title strip cyan left of its text", { 120, 12 }, QColor(0, 255, 255) },
        { "title strip cyan right of its text", { 500, 12 }, QColor(0, 255, 255) },
        { "face cell white", { 152 + 32, 76 }, Qt::white },
        { "balance cell white", { 152, 100 }, Qt::white },
        { "coin yellow left of 表", { 456 + 5.5, 528 + 18.5 }, Qt::yellow },
        { "coin yellow right of 表", { 456 + 26.5, 528 + 18.5 }, Qt::yellow },
        { "coin ground grey", { 456 + 1, 528 + 1 }, QColor(192, 192, 192) },
        { "Line1 black", { 300, 24.5 }, Qt::black },
        // Either side of the runs button (528..671 x 528..560), which the design left empty.
        { "window face beside the coin", { 508, 540 }, shot.pixelColor(0, shot.height() - 1) },
        { "window face right of the runs button", { 686, 540 },
            shot.pixelColor(0, shot.height() - 1) },
    };
    for (const Sample& sample : samples) {
        const QPoint p = fit.pixel(sample.designed);
        QVERIFY2(colourNear(shot, p, sample.colour),
            qPrintable(QStringLiteral("%1 at %2,%3: %4")
                           .arg(sample.what)
                           .arg(p.x())
                           .arg(p.y())
                           .arg(shot.pixelColor(p).name())));
    }

    checkGrid(fit, shot);
    if (QTest::currentTestFailed())
        return;

    // Toss 1's face, 表 in blue: its ink grows with the area of the cell.
    const QRect faceCell = QRectF(fit.at({ 136, 64 }), QSizeF(33, 25) * fit.scale).toRect();
    int blue = 0;
    for (int y = faceCell.top(); y <= faceCell.bottom(); ++y)
        for (int x = faceCell.left(); x <= faceCell.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            blue += c.blue() > 200 && c.red() < 90 && c.green() < 90;
        }
    if (fit.scale == 1.0 && blueAtDesign_ == 0)
        blueAtDesign_ = blue;
    QVERIFY(blueAtDesign_ > 20);
    const qreal growth = blue / (blueAtDesign_ * fit.scale * fit.scale);
    QVERIFY2(growth > 0.75 && growth < 1.33,
        qPrintable(QStringLiteral("%1 blue pixels, %2 at the designed size")
                       .arg(blue)
                       .arg(blueAtDesign_)));

    // The coin is drawn for its size, not blown up from the small picture.
    const auto* coin = form_->findChild<QLabel*>("coin(1)");
    QCOMPARE(coin->pixmap().size(), coin->size() * coin->devicePixelRatioF());
}

void WindowScaleTest::checkGrid(const ExpectedFit& fit, const QImage& shot)
{
    // The grid: along the face row of block 0 from the middle of toss 1's cell, 17 borders, and
    // down through toss 1's face and balance cells, two; each round(scale) wide, one grid line
    // where two cells meet, and one column pitch apart.
    const int line = fit.lineWidth();
    const QPoint across = fit.pixel({ 152, 76 });
    const std::vector<Run> columns
        = blackRuns(shot, across, fit.pixel({ 690, 76 }).x(), /*horizontal*/ true);
    const QPoint down = fit.pixel({ 152, 76 });
    const std::vector<Run> rows = blackRuns(shot, down, fit.pixel({ 152, 117 }).y(), false);
    QVERIFY2(columns.size() == 17, qPrintable(describe(columns)));
    QVERIFY2(rows.size() == 2, qPrintable(describe(rows)));
    for (const std::vector<Run>* runs : { &columns, &rows }) {
        for (std::size_t i = 0; i < runs->size(); ++i) {
            QVERIFY2((*runs)[i].length == line, qPrintable(describe(*runs)));
            if (i > 0) {
                const int pitch = (*runs)[i].start - (*runs)[i - 1].start;
                const qreal designedPitch = runs == &columns ? 32 : 24;
                QVERIFY2(
                    std::abs(pitch - designedPitch * fit.scale) < 1.0, qPrintable(describe(*runs)));
            }
        }
    }
    QVERIFY(std::abs(columns.front().start - fit.at({ 168, 0 }).x()) <= 1.5);
}

void WindowScaleTest::checkCaptionsFit()
{
    // Fonts grow in whole pixels, cells by the scale: every caption still fits inside its cell.
    for (const QLabel* label : form_->findChildren<QLabel*>()) {
        if (label->frameShape() != QFrame::Box || label->text().isEmpty())
            continue;
        const int width = QFontMetrics(label->font()).horizontalAdvance(label->text().trimmed());
        QVERIFY2(width <= label->contentsRect().width(),
            qPrintable(QStringLiteral("%1: %2 px in %3 px")
                           .arg(label->objectName())
                           .arg(width)
                           .arg(label->contentsRect().width())));
    }
    for (const TallyCell& cell : table()->cells()) {
        if (cell.text.isEmpty())
            continue;
        const int width = QFontMetrics(cell.font).horizontalAdvance(cell.text.trimmed());
        const int room = cell.rect.width() - 2 * cell.lineWidth;
        QVERIFY2(width <= room,
            qPrintable(QStringLiteral("%1: %2 px in %3 px").arg(cell.name).arg(width).arg(room)));
    }
}

void WindowScaleTest::oddScales_data()
{
    QTest::addColumn<int>("width");
    for (int width = 705; width < 1280; width += 23)
        QTest::addRow("%d wide", width) << width;
}

// Scales between the round ones, where rounding edges one by one would part two borders or
// round a font up past its cell.
void WindowScaleTest::oddScales()
{
    QFETCH(int, width);
    QVERIFY(bringTo(form_.get(), Sizing::Resize, QSize(width, 1024)));
    const ExpectedFit fit(form_->size(), form1Design);
    checkGrid(fit, form_->grab().toImage());
    checkCaptionsFit();
}

void WindowScaleTest::clicksHitScaledButtons_data()
{
    addSizeRows();
    QTest::addRow("designed") << Sizing::Resize << form1Design;
    QTest::addRow("1.5 times, wider") << Sizing::Resize << QSize(1400, 869);
    QTest::addRow("maximised") << Sizing::Maximise << QSize();
    QTest::addRow("full screen") << Sizing::FullScreenKey << QSize();
}

// A click at a button's scaled place reaches that button: AutoStart starts a run and AutoStop
// pauses it, as at the designed size.
void WindowScaleTest::clicksHitScaledButtons()
{
    QFETCH(Sizing, how);
    QFETCH(QSize, size);
    QVERIFY(bringTo(form_.get(), how, size));
    const ExpectedFit fit(form_->size(), form1Design);
    QWindow* window = form_->windowHandle();
    // AutoStart spans 312..400 x 528..561 as designed, AutoStop 200..288.
    QTest::mouseClick(window, Qt::LeftButton, {}, fit.at({ 356, 544 }).toPoint());
    QTRY_VERIFY(button("Command5")->isEnabled());
    QVERIFY(!button("Command4")->isEnabled());
    QVERIFY(timers_->isEnabled(Timer::Timer1));
    QTest::mouseClick(window, Qt::LeftButton, {}, fit.at({ 244, 544 }).toPoint());
    QTRY_VERIFY(button("Command4")->isEnabled());
    QVERIFY(button("Command6")->isEnabled());
    QVERIFY(!timers_->isEnabled(Timer::Timer1));
    // The runs button's middle, 600,544 as laid out, opens the runs window.
    QTest::mouseClick(window, Qt::LeftButton, {}, fit.at({ 600, 544 }).toPoint());
    QWidget* runsWindow = nullptr;
    QTRY_VERIFY((runsWindow = shownWindow("RunsWindow")));
    runsWindow->close();
    QVERIFY(showWindow(*form_));
    if (form_->isFullScreen()) {
        QTest::keyClick(form_.get(), Qt::Key_F11);
        QTRY_VERIFY(!form_->isFullScreen());
    }
}

void WindowScaleTest::focusRingGrowsWithTheWindow_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("ring");
    QTest::addRow("designed") << form1Design << 1;
    QTest::addRow("1.3 times") << QSize(908, 753) << 1;
    QTest::addRow("1.5 times") << QSize(1047, 869) << 2;
    QTest::addRow("1.76 times") << QSize(1229, 1019) << 2;
}

// Where Enter goes must show on a projector too: the ring that marks the focused button is as
// wide as a grid line, round(scale) pixels, across its whole edge, and as the style draws it at
// the designed size.
void WindowScaleTest::focusRingGrowsWithTheWindow()
{
    QFETCH(QSize, size);
    QFETCH(int, ring);
    QVERIFY(bringTo(form_.get(), Sizing::Resize, size));
    auto* autoStart = button("Command4");
    // The style draws the ring once the keyboard has moved the focus.
    for (int i = 0; i == 0 || (i <= buttonCount && QApplication::focusWidget() != autoStart); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), autoStart);
    const QImage focused = autoStart->grab().toImage();
    QTest::keyClick(autoStart, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != autoStart);
    const QImage plain = autoStart->grab().toImage();
    // Pixels in from an edge, at its middle, that the focus changes: the ring, which the style
    // may start a pixel inside the edge. The same on all four edges.
    const auto ringWidthFrom = [&](QPoint edge, QPoint inwards) {
        const int half = inwards.x() != 0 ? focused.width() / 2 : focused.height() / 2;
        int from = 0;
        const auto changed = [&](int i) {
            const QPoint p = edge + inwards * i;
            return focused.pixel(p) != plain.pixel(p);
        };
        while (from < 3 && !changed(from))
            ++from;
        int width = 0;
        while (from + width < half && changed(from + width))
            ++width;
        return width;
    };
    const int midX = focused.width() / 2;
    const int midY = focused.height() / 2;
    const int width = ringWidthFrom(QPoint(0, midY), QPoint(1, 0));
    qInfo("button %dx%d: ring %d px wide", focused.width(), focused.height(), width);
    QCOMPARE(ringWidthFrom(QPoint(focused.width() - 1, midY), QPoint(-1, 0)), width);
    QCOMPARE(ringWidthFrom(QPoint(midX, 0), QPoint(0, 1)), width);
    QCOMPARE(ringWidthFrom(QPoint(midX, focused.height() - 1), QPoint(0, -1)), width);
    if (ring == 1) {
        QCOMPARE(static_cast<CommandButton*>(autoStart)->focusRingWidth(), 1);
        QVERIFY2(width >= 1, "no focus ring");
        ringAtDesign_ = width;
        return;
    }
    QCOMPARE(width, ringAtDesign_ - 1 + ring);
}

void WindowScaleTest::menuGrowsWithTheWindow_data()
{
    addSizeRows();
    QTest::addRow("designed") << Sizing::Resize << form1Design;
    QTest::addRow("full screen") << Sizing::FullScreenKey << QSize();
}

// The context menu reads on a projector as the table does: its text is the window's 11.25 pt
// (15 px) times the window's scale, and the menu grows with it.
void WindowScaleTest::menuGrowsWithTheWindow()
{
    QFETCH(Sizing, how);
    QFETCH(QSize, size);
    QVERIFY(bringTo(form_.get(), how, size));
    const ExpectedFit fit(form_->size(), form1Design);
    QTest::mouseClick(form_->windowHandle(), Qt::RightButton, {}, fit.at({ 300, 300 }).toPoint());
    QWidget* menu = nullptr;
    QTRY_VERIFY((menu = shownWindow("commandsMenu")));
    const int pixels = QFontInfo(menu->font()).pixelSize();
    qInfo("scale %.4f: menu text %d px, menu %dx%d", fit.scale, pixels, menu->width(),
        menu->height());
    QVERIFY2(std::abs(pixels - 15 * fit.scale) <= 1, qPrintable(QString::number(pixels)));
    if (fit.scale == 1.0)
        menuHeightAtDesign_ = menu->height();
    QVERIFY(menuHeightAtDesign_ > 0);
    // Its margins and separators stay as they are: at 1.77 times it is over 1.4 times as tall.
    if (fit.scale > 1.7)
        QVERIFY(menu->height() > menuHeightAtDesign_ * 1.4);
    menu->close();
    if (form_->isFullScreen()) {
        QTest::keyClick(form_.get(), Qt::Key_F11);
        QTRY_VERIFY(!form_->isFullScreen());
    }
}

void WindowScaleTest::form2Sizes_data()
{
    addSizeRows();
    QTest::addRow("designed") << Sizing::Resize << form2Design;
    QTest::addRow("1.3 times") << Sizing::Resize << QSize(803, 710);
    QTest::addRow("1.5 times") << Sizing::Resize << QSize(926, 819);
    QTest::addRow("maximised") << Sizing::Maximise << QSize();
    QTest::addRow("full screen by F11") << Sizing::FullScreenKey << QSize();
    QTest::addRow("smaller than designed: held at it") << Sizing::Resize << QSize(400, 300);
    QTest::addRow("back to designed") << Sizing::Resize << form2Design;
}

// The help window grows the same way; its 31 lines keep their breaks, condensing and places,
// only larger, and none runs past the canvas's border.
void WindowScaleTest::form2Sizes()
{
    QFETCH(Sizing, how);
    QFETCH(QSize, size);
    if (!help_) {
        help_ = std::make_unique<Form2>();
        QVERIFY(showWindow(*help_));
        helpDesignedShot_ = help_->grab().toImage();
        auto* canvas = help_->findChild<HelpCanvas*>("Picture1");
        QTRY_COMPARE(canvas->lines().size(), 31);
        QAccessibleTextInterface* text
            = QAccessible::queryAccessibleInterface(canvas)->textInterface();
        helpCharacterAtDesign_
            = text->characterRect(5).translated(-help_->mapToGlobal(QPoint(0, 0)));
        for (const QString& line : canvas->lines())
            helpCondensingAtDesign_ << canvas->horizontalScale(line);
    }
    QVERIFY(bringTo(help_.get(), how, size));
    QCOMPARE(help_->minimumSize(), form2Design);
    QVERIFY(help_->width() >= form2Design.width() && help_->height() >= form2Design.height());
    const ExpectedFit fit(help_->size(), form2Design);
    qInfo("window %dx%d, scale %.4f", help_->width(), help_->height(), fit.scale);
    const QImage shot = help_->grab().toImage();
    auto* canvas = help_->findChild<HelpCanvas*>("Picture1");
    if (fit.scale == 1.0)
        QVERIFY(shot == helpDesignedShot_);

    // Line1 and the canvas's left border, each one line of round(scale) pixels.
    QVERIFY(colourNear(shot, fit.pixel({ 300, 24.5 }), Qt::black));
    const std::vector<Run> border
        = blackRuns(shot, fit.pixel({ 0, 300 }), fit.pixel({ 20, 300 }).x(), true);
    QVERIFY2(border.size() == 1 && border.front().length == fit.lineWidth(),
        qPrintable(describe(border)));

    // A line is condensed the same at every size, so it breaks and reads the same.
    for (int i = 0; i < 31; ++i)
        QCOMPARE(canvas->horizontalScale(canvas->lines().at(i)), helpCondensingAtDesign_.at(i));

    // Each printed line's ink, band by band, stands where the designed one stood, scaled.
    const int spacing = QFontMetrics(canvas->font()).lineSpacing();
    const QRect inside = canvas->contentsRect().translated(canvas->pos());
    const qreal slack = 2 * fit.scale + 1;
    for (int i = 0; i < 31; ++i) {
        const QRect band(9, 33 + i * spacing, 599, spacing);
        const QRect designed = inkBox(helpDesignedShot_, band.adjusted(0, 1, 0, -1));
        const QRect scaledBand
            = QRectF(fit.at(band.topLeft()), QSizeF(band.size()) * fit.scale).toAlignedRect();
        // A pixel row off each edge: glyphs are hinted at the designed size only, and may
        // reach a row further into the neighbouring line's band at another.
        const int edge = int(std::ceil(fit.scale));
        const QRect seen = inkBox(shot, scaledBand.adjusted(0, edge, 0, -edge).intersected(inside));
        const QString figures = QStringLiteral("line %1: designed %2..%3, seen %4..%5")
                                    .arg(i + 1)
                                    .arg(designed.left())
                                    .arg(designed.right())
                                    .arg(seen.left())
                                    .arg(seen.right());
        QVERIFY2(seen.isEmpty() == designed.isEmpty(),
            qPrintable(
                figures + QStringLiteral(" rows %1..%2").arg(seen.top()).arg(seen.bottom())));
        if (designed.isEmpty())
            continue;
        QVERIFY2(
            std::abs(seen.left() - fit.at(designed.topLeft()).x()) <= slack, qPrintable(figures));
        QVERIFY2(
            std::abs(seen.right() + 1 - fit.at(designed.bottomRight() + QPoint(1, 1)).x()) <= slack,
            qPrintable(figures));
    }
    QVERIFY2(inkBox(shot, QRect(inside.right() + 1, inside.top(), 1, inside.height())).height()
            == inside.height(),
        "the canvas's right border is drawn whole");

    // A screen reader's place of a character follows the drawing.
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(canvas)->textInterface();
    const QRect told = text->characterRect(5).translated(-help_->mapToGlobal(QPoint(0, 0)));
    QVERIFY(std::abs(told.left() - fit.at(helpCharacterAtDesign_.topLeft()).x()) <= 2);
    QVERIFY(std::abs(told.top() - fit.at(helpCharacterAtDesign_.topLeft()).y()) <= 2);
    QVERIFY(std::abs(told.width() - helpCharacterAtDesign_.width() * fit.scale) <= 2);
    QCOMPARE(text->offsetAtPoint(help_->mapToGlobal(told.center())), 5);
}

void WindowScaleTest::cleanupTestCase()
{
    help_.reset();
    closeForm1();
}

MORVANE_TEST_MAIN(WindowScaleTest)
#include "window_scale_test.moc"

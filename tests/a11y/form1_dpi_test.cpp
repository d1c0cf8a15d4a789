#include "HangGuard.h"
#include "ShownForm1.h"
#include "WidgetTestMain.h"
#include "help/Form2.h"
#include "main/Form1.h"

#include <QLabel>
#include <QScreen>
#include <QtTest>
#include <cmath>

using namespace morvane;

// Run once per scale: CTest sets QT_SCALE_FACTOR to 1, 1.5, 2 and 3 for the same binary.

namespace {

qreal askedScale()
{
    return qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
}

bool near(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

QString describe(const QColor& c)
{
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// The device pixel of a shot of `window` under the logical point `p` of `widget`.
QPoint devicePoint(const QRect& place, QPointF p, qreal scale)
{
    const QPointF logical = QPointF(place.topLeft()) + p;
    return { int(std::floor(logical.x() * scale)), int(std::floor(logical.y() * scale)) };
}

// Steps across a line at `at`: down for one running across, right for one running down.
QPoint across(bool horizontal, int step)
{
    return horizontal ? QPoint(0, step) : QPoint(step, 0);
}

} // namespace

class Form1DpiTest : public QObject, protected test::ShownForm1 {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        {
            // A search for a denser drawing that never ends would otherwise show only as CTest's
            // timeout.
            const test::HangGuard guard("building the window", std::chrono::seconds(30));
            QVERIFY(tryOpenForm1(test::Timers::Real, test::Shown::Exposed));
        }
        scale_ = form_->devicePixelRatioF();
        qInfo("device pixel ratio %.2f", scale_);
    }

    void theScreenHasTheAskedScale() { QCOMPARE(scale_, askedScale()); }

    // Proportions hold when the window is its design size in logical pixels and every one of
    // them becomes `scale` device pixels.
    void windowsKeepTheirProportions()
    {
        QCOMPARE(form_->size(), QSize(10470 / 15, 8685 / 15));
        const QImage shot = form_->grab().toImage();
        QCOMPARE(shot.size(), (QSizeF(form_->size()) * scale_).toSize());
        Form2 help;
        QVERIFY(test::showWindow(help, test::Shown::Exposed));
        QCOMPARE(help.size(), QSize(9255 / 15, 8190 / 15));
        QCOMPARE(help.grab().toImage().size(), (QSizeF(help.size()) * scale_).toSize());
    }

    void sampledPixels_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QPointF>("where"); // logical, inside the control
        QTest::addColumn<QColor>("colour");
        QTest::addRow("face cell white inside")
            << "Labme(5)" << QPointF(16, 12) << QColor(Qt::white);
        QTest::addRow("balance cell white inside")
            << "tm(40)" << QPointF(16, 12) << QColor(Qt::white);
        QTest::addRow("cell border black") << "tm(40)" << QPointF(0.5, 12) << QColor(Qt::black);
        QTest::addRow("title strip cyan left of its text")
            << "Label1" << QPointF(8, 12) << QColor(0, 255, 255);
        QTest::addRow("title strip cyan right of its text")
            << "Label1" << QPointF(400, 12) << QColor(0, 255, 255);
        QTest::addRow("coin yellow left of 表")
            << "coin(1)" << QPointF(5.5, 18.5) << QColor(Qt::yellow);
        QTest::addRow("coin yellow right of 表")
            << "coin(1)" << QPointF(26.5, 18.5) << QColor(Qt::yellow);
        QTest::addRow("coin ground grey")
            << "coin(1)" << QPointF(0.5, 0.5) << QColor(192, 192, 192);
        QTest::addRow("Line1 black") << "Line1" << QPointF(300, 0.5) << QColor(Qt::black);
    }

    void sampledPixels()
    {
        QFETCH(QString, control);
        QFETCH(QPointF, where);
        QFETCH(QColor, colour);
        const QRect place = placeInWindow(control);
        QVERIFY(!place.isEmpty());
        const QImage shot = form_->grab().toImage();
        const QColor seen = shot.pixelColor(devicePoint(place, where, scale_));
        QVERIFY2(near(seen, colour, 8), qPrintable(describe(seen)));
    }

    void filledFaceCellsShowTheirColourAtScale_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QColor>("colour");
        QTest::addRow("front in blue") << "表" << QColor(0, 0, 255);
        QTest::addRow("back in red") << "裏" << QColor(255, 0, 0);
    }

    // Text drawn at the logical size and magnified would be blurred; drawn at the logical
    // size without magnifying it would be small. Its ink must be `scale` times the font's.
    void filledFaceCellsShowTheirColourAtScale()
    {
        QFETCH(QString, face);
        QFETCH(QColor, colour);
        const int k = 30;
        form_->setLabmeForeColor(
            k, { quint8(colour.red()), quint8(colour.green()), quint8(colour.blue()) });
        form_->setLabmeCaption(k, face.toStdString());
        const TallyCell* cell = this->cell(QStringLiteral("Labme(%1)").arg(k));
        const QImage shot = form_->grab(placeInWindow(cell->name)).toImage();

        QRect ink;
        int solid = 0;
        const QRect inside = QRect(QPoint(0, 0), shot.size()).adjusted(3, 3, -3, -3);
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (!near(c, Qt::white, 80))
                    ink |= QRect(x, y, 1, 1);
                solid += near(c, colour, 40);
            }
        }
        QVERIFY2(solid >= 4 * scale_ * scale_, qPrintable(QString::number(solid)));
        const QRect glyph = QFontMetrics(cell->font).tightBoundingRect(face);
        const QString figures = QStringLiteral("ink %1 x %2 device px, glyph %3 x %4 logical")
                                    .arg(ink.width())
                                    .arg(ink.height())
                                    .arg(glyph.width())
                                    .arg(glyph.height());
        QVERIFY2(
            std::abs(ink.height() - glyph.height() * scale_) <= 2 + 0.1 * glyph.height() * scale_,
            qPrintable(figures));
        QVERIFY2(std::abs(ink.width() - glyph.width() * scale_) <= 2 + 0.1 * glyph.width() * scale_,
            qPrintable(figures));
        qInfo().noquote() << figures;
    }

    // A picture scaled up from its 32 x 32 pixels would look blurred on a dense screen.
    void picturesAreDrawnForTheScreen()
    {
        const QPixmap coin = form_->findChild<QLabel*>("coin(1)")->pixmap();
        QCOMPARE(coin.devicePixelRatio(), scale_);
        QCOMPARE(coin.size(), (QSizeF(32, 32) * scale_).toSize());
        // The window manager picks the icon's size itself from those the window offers; denser
        // than 2x, the 2x drawing is the best there is.
        int largestIcon = 0;
        for (const QSize& size : form_->windowIcon().availableSizes())
            largestIcon = qMax(largestIcon, size.width());
        QVERIFY2(largestIcon >= qMin(32 * scale_, 64.0), qPrintable(QString::number(largestIcon)));
        if (scale_ == 1.0 || scale_ == 2.0) {
            const QString suffix = scale_ == 2.0 ? QStringLiteral("@2x") : QString();
            QCOMPARE(coin.toImage().convertToFormat(QImage::Format_ARGB32),
                QImage(":/coin1" + suffix + ".png").convertToFormat(QImage::Format_ARGB32));
            const QPixmap icon = form_->windowIcon().pixmap(QSize(32, 32), scale_);
            QCOMPARE(icon.toImage().convertToFormat(QImage::Format_ARGB32),
                QImage(":/icon" + suffix + ".png").convertToFormat(QImage::Format_ARGB32));
        } else {
            // Between the drawings: the 2x one reduced, which keeps its detail, where the 1x one
            // enlarged would blur.
            for (int k = 1; k <= 2; ++k) {
                const QImage shown = form_->findChild<QLabel*>(QStringLiteral("coin(%1)").arg(k))
                                         ->pixmap()
                                         .toImage()
                                         .convertToFormat(QImage::Format_ARGB32);
                const auto drawnFrom = [&](const QString& suffix) {
                    QImage drawn
                        = QImage(QStringLiteral(":/coin%1%2.png").arg(k).arg(suffix))
                              .scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32);
                    drawn.setDevicePixelRatio(shown.devicePixelRatio());
                    return drawn;
                };
                QCOMPARE(shown, drawnFrom(QStringLiteral("@2x")));
                QVERIFY(shown != drawnFrom(QString()));
            }
        }
    }

    void linesAreWholeDevicePixels_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("horizontal");
        QTest::addRow("Line1 under the strip") << "Line1" << true;
        QTest::addRow("left border of a face cell") << "Labme(5)" << false;
        QTest::addRow("top border of a balance cell") << "tm(40)" << true;
        QTest::addRow("left border of the title") << "Label1" << false;
    }

    // One logical pixel of line is drawn as whole device pixels of black: a band as thick as
    // the scale rounds to, with no grey half-covered pixel beside it.
    void linesAreWholeDevicePixels()
    {
        QFETCH(QString, control);
        QFETCH(bool, horizontal);
        const QRect place = placeInWindow(control);
        QVERIFY(!place.isEmpty());
        const QImage shot = form_->grab().toImage();
        const QPointF middle
            = horizontal ? QPointF(place.width() / 2.0, 0.5) : QPointF(0.5, place.height() / 2.0);
        const QPoint at = devicePoint(place, middle, scale_);
        QList<int> black;
        for (int step = -3; step <= 3; ++step) {
            if (shot.pixelColor(at + across(horizontal, step)) == Qt::black)
                black << step;
        }
        QVERIFY2(!black.isEmpty(), "no line where it belongs");
        const int thickness = int(black.size());
        QVERIFY2(thickness == int(std::floor(scale_)) || thickness == int(std::ceil(scale_)),
            qPrintable(QString::number(thickness)));
        QCOMPARE(black.last() - black.first() + 1, thickness);
        qInfo("%d device px thick", thickness);
        for (int step : { black.first() - 1, black.last() + 1 }) {
            const QColor beside = shot.pixelColor(at + across(horizontal, step));
            QVERIFY2(beside.value() > 150, qPrintable(describe(beside)));
        }
    }

    // Grown to an odd size, a header still draws only inside its own place: the device row
    // below a block's last header shows the window, not its frame spilt one row over.
    void headersStayInsideTheirPlaceWhenGrown()
    {
        const QSize designed = form_->size();
        form_->resize(1000, 777);
        QTRY_COMPARE(form_->size(), QSize(1000, 777));
        QTRY_VERIFY(placeInWindow("Label17").height() > 25);
        const QImage shot = form_->grab().toImage();
        for (const char* name :
            { "Label12", "Label13", "Label14", "Label15", "Label10", "Label17" }) {
            const QRect place = placeInWindow(name);
            // The last device row Qt gives a widget of this place, and the one below it.
            const int last = qRound((place.top() + place.height()) * scale_) - 1;
            int framed = 0;
            int across = 0;
            for (int x = qRound(place.left() * scale_) + 4; x < qRound(place.right() * scale_) - 4;
                 ++x, ++across) {
                const QColor below = shot.pixelColor(x, last + 1);
                QVERIFY2(below.value() > 150,
                    qPrintable(
                        QStringLiteral("%1 at %2: %3").arg(name).arg(x).arg(describe(below))));
                framed += shot.pixelColor(x, last) == Qt::black
                    || shot.pixelColor(x, last - 1) == Qt::black;
            }
            QVERIFY2(framed == across, name); // the frame's bottom line is all there
        }
        form_->resize(designed);
        QTRY_COMPARE(form_->size(), designed);
    }

private:
    qreal scale_ = 1;
};

MORVANE_TEST_MAIN(Form1DpiTest)
#include "form1_dpi_test.moc"

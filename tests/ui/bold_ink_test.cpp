#include "ShownForm1.h"
#include "WidgetTestMain.h"
#include "common/Fonts.h"
#include "main/Form1.h"

#include <QLabel>
#include <QProcess>
#include <QtTest>
#include <cmath>
#include <cstdio>

using namespace morvane;

// Bold text must look as heavy on a dense screen or in a magnified window as at the designed
// size. Weight is measured as the share of dark device pixels inside a cell: the "Front or Back"
// header, and the number row pooled over its 100 cells. The main window reads the screen's
// density once, so each density runs in a child process of its own under QT_SCALE_FACTOR.

namespace {

constexpr double keptShare = 0.93;

// Areas in device pixels.
struct Ink {
    double dark = 0;
    double all = 0;
    double share() const { return all == 0 ? 0 : 100.0 * dark / all; }
    Ink& operator+=(const Ink& other)
    {
        dark += other.dark;
        all += other.all;
        return *this;
    }
};

// Dark pixels of `shot` in a logical cell two logical pixels in from its edges, so that neither
// the border nor the neighbours count. At 1.5x every other logical edge halves a device pixel;
// such a pixel counts by the part of it inside, so every scale weighs exactly the same area.
// Counting it whole, or not at all, would grow or shrink the cells by about 3 % of background.
Ink inkIn(const QImage& shot, const QRect& cell, qreal scale)
{
    const QRectF inside = QRectF(cell).adjusted(2, 2, -2, -2);
    const QRectF device(inside.topLeft() * scale, inside.size() * scale);
    Ink ink;
    for (int y = int(std::floor(device.top())); y < int(std::ceil(device.bottom())); ++y) {
        for (int x = int(std::floor(device.left())); x < int(std::ceil(device.right())); ++x) {
            const QRectF part = device.intersected(QRectF(x, y, 1, 1));
            const double area = part.width() * part.height();
            ink.all += area;
            if (qGray(shot.pixel(x, y)) < 128)
                ink.dark += area;
        }
    }
    return ink;
}

QRect inWindow(const QWidget* window, const QWidget* table, const QRect& cell)
{
    return { table->mapTo(window, cell.topLeft()), cell.size() };
}

// Child mode: shows the main window at the screen's density and prints the two shares.
int measureMainWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    test::setUpAsTheProgram();
    test::ShownForm1 shown;
    if (!shown.tryOpenForm1(test::Timers::Real, test::Shown::Exposed))
        return 2;
    Form1& form = *shown.form_;
    const qreal scale = form.devicePixelRatioF();
    const QImage shot = form.grab().toImage();
    const TallyTable* table = shown.table();
    const Ink header = inkIn(shot, inWindow(&form, table, table->cell("Label4")->rect), scale);
    Ink numbers;
    for (int k = 1; k <= 100; ++k) {
        const TallyCell* cell = table->cell(QStringLiteral("Lab(%1)").arg(k));
        if (cell == nullptr)
            return 3;
        numbers += inkIn(shot, inWindow(&form, table, cell->rect), scale);
    }
    if (const QString path = qEnvironmentVariable("MORVANE_INK_SHOT"); !path.isEmpty())
        shot.save(path);
    std::printf("ratio %g header %.4f numbers %.4f\n", scale, header.share(), numbers.share());
    return 0;
}

struct Shares {
    double header = 0;
    double numbers = 0;
};

// A cell as the main window draws it, `magnified` times its designed size, at a 1:1 device.
Ink inkOfMagnifiedCell(const QString& text, qreal points, QSize designed, qreal magnified)
{
    QLabel cell(text);
    cell.setFont(designFont(points, true, magnified));
    cell.setFrameStyle(QFrame::Box | QFrame::Plain);
    cell.setAlignment(Qt::AlignCenter);
    const QSize size = (QSizeF(designed) * magnified).toSize();
    cell.resize(size);
    const QImage shot = cell.grab().toImage();
    return inkIn(shot, QRect(QPoint(0, 0), designed), magnified * shot.devicePixelRatio());
}

Shares magnifiedShares(qreal magnified)
{
    Shares shares;
    shares.header = inkOfMagnifiedCell("Front or Back", 11.25, QSize(121, 25), magnified).share();
    Ink numbers;
    for (int k = 1; k <= 100; ++k)
        numbers += inkOfMagnifiedCell(QString::number(k), 15, QSize(33, 25), magnified);
    shares.numbers = numbers.share();
    return shares;
}

} // namespace

class BoldInkTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        designed_ = measureAt(QStringLiteral("1"));
        QVERIFY2(designed_.header > 5 && designed_.numbers > 5, "no bold text in the cells at 1x");
    }

    void keepsItsInkOnDenseScreens_data()
    {
        QTest::addColumn<QString>("scale");
        QTest::addRow("1.5x") << QStringLiteral("1.5");
        QTest::addRow("2x") << QStringLiteral("2");
    }

    void keepsItsInkOnDenseScreens()
    {
        QFETCH(QString, scale);
        const Shares seen = measureAt(scale);
        report(QStringLiteral("screen %1x").arg(scale), seen);
        check(seen, designed_);
    }

    void keepsItsInkInAMagnifiedWindow_data()
    {
        QTest::addColumn<qreal>("magnified");
        QTest::addRow("1.5x") << 1.5;
        QTest::addRow("2x") << 2.0;
    }

    // Fonts of a window shown larger than designed grow by the same factor.
    void keepsItsInkInAMagnifiedWindow()
    {
        QFETCH(qreal, magnified);
        const Shares at1 = magnifiedShares(1);
        const Shares seen = magnifiedShares(magnified);
        qInfo("window 1x: header %.2f %%, numbers %.2f %%", at1.header, at1.numbers);
        report(QStringLiteral("window %1x").arg(magnified), seen, at1);
        check(seen, at1);
    }

private:
    Shares measureAt(const QString& scale)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--measure") });
        Shares shares;
        if (!child.waitForFinished(60000) || child.exitCode() != 0) {
            qWarning("measuring at %s failed: %s", qPrintable(scale),
                child.readAllStandardError().constData());
            return shares;
        }
        const QStringList words = QString::fromLatin1(child.readAllStandardOutput()).split(' ');
        const int header = int(words.indexOf(QStringLiteral("header")));
        const int numbers = int(words.indexOf(QStringLiteral("numbers")));
        if (header < 0 || numbers < 0 || words.value(1).toDouble() != scale.toDouble())
            return shares;
        shares.header = words.value(header + 1).toDouble();
        shares.numbers = words.value(numbers + 1).toDouble();
        if (scale == QStringLiteral("1"))
            qInfo("screen 1x: header %.2f %%, numbers %.2f %%", shares.header, shares.numbers);
        return shares;
    }

    void report(const QString& what, const Shares& seen) { report(what, seen, designed_); }
    static void report(const QString& what, const Shares& seen, const Shares& at1)
    {
        qInfo("%s: header %.2f %% (%.1f %% of 1x), numbers %.2f %% (%.1f %% of 1x)",
            qPrintable(what), seen.header, 100 * seen.header / at1.header, seen.numbers,
            100 * seen.numbers / at1.numbers);
    }

    static void check(const Shares& seen, const Shares& at1)
    {
        QVERIFY2(seen.header >= keptShare * at1.header, "the header's bold has thinned");
        QVERIFY2(seen.numbers >= keptShare * at1.numbers, "the numbers' bold has thinned");
    }

    Shares designed_;
};

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--measure") == 0)
        return measureMainWindow(argc, argv);
    QApplication app(argc, argv);
    test::setUpAsTheProgram();
    BoldInkTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "bold_ink_test.moc"

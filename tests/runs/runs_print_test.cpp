#include "ShownForm1.h"
#include "WidgetTestMain.h"
#include "runs/PrintModule.h"
#include "runs/RunsPage.h"

#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace morvane;

class RunsPrintTest : public QObject, protected test::ShownForm1 {
    Q_OBJECT

private slots:
    // The page a class takes home holds the table as the screen shows it: every toss's number,
    // face and balance, in order, on one page with the chart.
    void printedPdfHoldsTheTable()
    {
        openForm1OnVirtualClock();
        const QString faces = QStringLiteral("表裏裏裏表表表裏表表裏裏裏裏裏表表裏表裏表表表");
        QVERIFY(playFaces(faces));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("runs.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QVERIFY(printPage(printer, [this](QPainter& painter, const QRectF& page) {
            RunsPage::paint(painter, page, *history_);
        }));

        QProcess text;
        text.start(QStringLiteral(MORVANE_PDFTOTEXT),
            { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
        QVERIFY(text.waitForFinished(30000));
        QCOMPARE(text.exitCode(), 0);
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        QCOMPARE(out.count(QChar(u'\f')), 1); // one page

        // The rows of each block, read left to right, give the table's numbers, faces and
        // balances.
        QStringList numbers;
        QStringList shownFaces;
        QStringList balances;
        QList<QStringList> rows;
        for (const QString& line : out.split(u'\n')) {
            QStringList words = line.simplified().split(u' ', Qt::SkipEmptyParts);
            rows << words;
            if (words.size() < 3)
                continue;
            const QString head = words.mid(0, 3).join(u' ');
            if (head == QStringLiteral("Number of times"))
                numbers += words.mid(3);
            else if (head == QStringLiteral("Front or Back"))
                shownFaces += words.mid(3);
            else if (head == QStringLiteral("Number of change"))
                balances += words.mid(3);
        }
        QStringList expectedNumbers;
        for (int k = 1; k <= 100; ++k)
            expectedNumbers << QString::number(k);
        QCOMPARE(numbers, expectedNumbers);
        QCOMPARE(shownFaces.join(QString()), faces);
        QStringList expectedBalances;
        for (const int b : tableBalances())
            expectedBalances << QString::number(b);
        QCOMPARE(balances, expectedBalances);
        // Three rows a block, no more: a block's balances appear only after their row header.
        QVERIFY(!rows.contains(expectedBalances.mid(0, 20)));
        QVERIFY(!rows.contains(expectedBalances.mid(20)));
        QVERIFY2(out.contains(QStringLiteral("toss 35: the 35 participants")), qPrintable(out));
        // The chart's toss axis, as printed: 1, then every tenth toss.
        const QStringList axis { "1", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100" };
        bool axisFound = false;
        for (const QString& line : out.split(u'\n'))
            axisFound = axisFound || line.simplified().split(u' ', Qt::SkipEmptyParts) == axis;
        QVERIFY2(axisFound, qPrintable(out));
    }

    void paperFollowsTheLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("paper");
        QTest::newRow("Japan") << QLocale(QLocale::Japanese, QLocale::Japan) << int(QPageSize::A4);
        QTest::newRow("Germany") << QLocale(QLocale::German, QLocale::Germany)
                                 << int(QPageSize::A4);
        QTest::newRow("United States")
            << QLocale(QLocale::English, QLocale::UnitedStates) << int(QPageSize::Letter);
    }

    // The print dialog opens on the paper the teacher's printer most likely holds.
    void paperFollowsTheLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(int, paper);
        QCOMPARE(int(paperFor(locale)), paper);
    }
};

MORVANE_TEST_MAIN(RunsPrintTest)
#include "runs_print_test.moc"

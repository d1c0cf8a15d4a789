#include "JapaneseTexts.h"
#include "ModalAnswerer.h"
#include "ShownForm1.h"
#include "WidgetTestMain.h"
#include "runs/PrintModule.h"
#include "runs/RunsPage.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

using namespace morvane;

namespace {

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(program);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A word of the page and where pdftotext finds it, in points from the paper's top left.
struct Word {
    QString text;
    QRectF box;
};

QList<Word> wordsOf(const QString& pdf)
{
    const QString html = run(QStringLiteral(MORVANE_PDFTOTEXT), { "-bbox", pdf, "-" });
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<Word> words;
    for (const auto& m : word.globalMatch(html)) {
        const QPointF from(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF to(m.captured(3).toDouble(), m.captured(4).toDouble());
        words.append({ m.captured(5), QRectF(from, to) });
    }
    return words;
}

// The first word that is `text`, or an empty box.
QRectF where(const QList<Word>& words, const QString& text)
{
    for (const Word& w : words) {
        if (w.text == text)
            return w.box;
    }
    return {};
}

// The page as pdftoppm draws it, one pixel a point.
QImage pageImage(const QString& pdf, const QString& folder)
{
    const QString stem = folder + QStringLiteral("/page");
    run(QStringLiteral("pdftoppm"), { "-r", "72", "-png", "-singlefile", pdf, stem });
    return QImage(stem + QStringLiteral(".png"));
}

// What holds ink: every pixel not white.
QRect inkOf(const QImage& image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            if (qRed(p) < 245 || qGreen(p) < 245 || qBlue(p) < 245)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// A run that lacks `coinsShort` coins by toss 35: that many backs, then fronts to toss 100.
Run runShort(int coinsShort)
{
    Run run;
    run.faces.assign(100, std::int8_t(1));
    std::fill_n(run.faces.begin(), coinsShort, std::int8_t(2));
    return run;
}

} // namespace

class RunsPrintTest : public QObject, protected test::ShownForm1 {
    Q_OBJECT

    // The page for `coins` as Print makes it, drawn away from the window, into a PDF.
    bool printPdf(const QString& pdf, QPageSize::PageSizeId paper,
        QPageLayout::Orientation orientation, int coins, qreal margin = 10,
        QRectF* printable = nullptr)
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageLayout(QPageLayout(QPageSize(paper), orientation,
            QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter));
        if (printable)
            *printable = printer.pageLayout().paintRect(QPageLayout::Point);
        return printPageAway(printer,
            { form_.get(), QStringLiteral("Print"), QStringLiteral("runs"),
                RunsPage::painterFor(*history_, coins), QStringLiteral("Preparing") });
    }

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
        QVERIFY(printPdf(pdf, QPageSize::A4, QPageLayout::Portrait, 3));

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

    // The page fits the printable area of either paper either way up, with a printer's wide
    // margins: no ink outside it, and its parts top to bottom: the title, the chart, the
    // histogram with the coins table, the answer, the current run's table.
    void pageFitsThePaper_data()
    {
        QTest::addColumn<QPageSize::PageSizeId>("paper");
        QTest::addColumn<QPageLayout::Orientation>("orientation");
        QTest::addColumn<qreal>("margin"); // millimetres on every side
        QTest::newRow("A4 portrait") << QPageSize::A4 << QPageLayout::Portrait << 10.0;
        QTest::newRow("A4 landscape") << QPageSize::A4 << QPageLayout::Landscape << 10.0;
        QTest::newRow("Letter portrait") << QPageSize::Letter << QPageLayout::Portrait << 6.35;
        QTest::newRow("Letter landscape") << QPageSize::Letter << QPageLayout::Landscape << 6.35;
        QTest::newRow("A4 landscape, wide margins")
            << QPageSize::A4 << QPageLayout::Landscape << 25.0;
    }
    void pageFitsThePaper()
    {
        QFETCH(QPageSize::PageSizeId, paper);
        QFETCH(QPageLayout::Orientation, orientation);
        QFETCH(qreal, margin);
        openForm1OnVirtualClock();
        history_->addOpenedRuns(
            { runShort(0), runShort(0), runShort(0), runShort(2), runShort(5) });
        QVERIFY(playFaces(QStringLiteral("表裏裏裏表表表裏表表裏裏裏裏裏表表裏表裏表表表")));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        QRectF printable;
        QVERIFY(printPdf(pdf, paper, orientation, 2, margin, &printable));

        const QImage image = pageImage(pdf, dir.path());
        QVERIFY(!image.isNull());
        const QSizeF paperPoints = QPageSize(paper).size(QPageSize::Point);
        QCOMPARE(image.size(),
            (orientation == QPageLayout::Portrait ? paperPoints : paperPoints.transposed())
                .toSize());
        // A point of rounding at the edge of the printable area, no more.
        const QRect ink = inkOf(image);
        const QRectF allowed = printable.adjusted(-1, -1, 1, 1);
        QVERIFY2(allowed.contains(QRectF(ink)),
            qPrintable(QStringLiteral("ink %1,%2 %3x%4 outside %5,%6 %7x%8")
                           .arg(ink.x())
                           .arg(ink.y())
                           .arg(ink.width())
                           .arg(ink.height())
                           .arg(printable.x())
                           .arg(printable.y())
                           .arg(printable.width())
                           .arg(printable.height())));
        // The page uses the paper: its parts reach across the printable width.
        QVERIFY(ink.width() > printable.width() * 0.95);

        const QList<Word> words = wordsOf(pdf);
        for (const Word& w : words)
            QVERIFY2(allowed.contains(w.box), qPrintable(w.text));
        const QRectF title = where(words, QStringLiteral("Morvane"));
        const QRectF chart = where(words, QStringLiteral("participants"));
        // The coins table's heading; the histogram's axis says "Coins" too.
        const QRectF shares = where(words, QStringLiteral("These"));
        const QRectF answer = where(words, QStringLiteral("Bring"));
        const QRectF fair = where(words, QStringLiteral("coin:"));
        const QRectF table = where(words, QStringLiteral("Number"));
        for (const QRectF& part : { title, chart, shares, answer, fair, table })
            QVERIFY(!part.isEmpty());
        QVERIFY(title.bottom() <= chart.top());
        QVERIFY(chart.bottom() <= shares.top());
        QVERIFY(shares.bottom() <= answer.top());
        QVERIFY(answer.bottom() <= fair.top());
        QVERIFY(fair.bottom() <= table.top());
        // The coins table stands at the right, beside the histogram.
        QVERIFY(shares.left() > printable.left() + printable.width() * 0.6);
    }

    // The page in the window's language and with the coins asked for: the answer for them, the
    // shares table's row for them, the table's words; none of the table after Init.
    void pageWords_data()
    {
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<int>("coins");
        QTest::addColumn<bool>("tossed"); // the current run has tosses
        QTest::addColumn<QStringList>("lines"); // the page's lines, as pdftotext reads them
        QTest::addColumn<QStringList>("absent");
        const QStringList tableWords { "Number of times", "Front or Back", "Number of change" };
        QTest::newRow("two coins")
            << false << 2 << true
            << QStringList { "Morvane 1: the runs",
                   "Bring 2 coins: enough in 4 of 5 meetings (80 %).", "A fair coin: 38.2 %.",
                   "Coins These runs A fair coin", "0 60 % 13.2 %", "2 80 % 38.2 %",
                   "5 100 % 68.9 %", "13 100 % 98.3 %", "Number of times" }
            << QStringList { "14 100 % 98.9 %" };
        QTest::newRow("one coin, after Init")
            << false << 1 << false
            << QStringList { "Bring 1 coin: enough in 3 of 5 meetings (60 %).",
                   "A fair coin: 26.4 %." }
            << tableWords;
        QTest::newRow("no run reached toss 35")
            << false << 3 << false
            << QStringList { "No run has reached toss 35 yet", "A fair coin: 50.0 %.", "3 50.0 %" }
            << QStringList { "Bring", "0 of 0" };
        QTest::newRow("Japanese") << true << 2 << true
                                  << QStringList { "Morvane 1：実験の記録",
                                         "2枚持っていけば、5回の会のうち4回で足りました（80%）。",
                                         "表と裏が半々のコインでは38.2%。",
                                         "枚数 この実験 半々のコイン", "2 80% 38.2%", "回数",
                                         "表・裏", "おつりの枚数" }
                                  << tableWords;
    }
    void pageWords()
    {
        QFETCH(bool, japanese);
        QFETCH(int, coins);
        QFETCH(bool, tossed);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, absent);
        const test::JapaneseTexts translation(japanese);
        QVERIFY(translation.loaded());
        openForm1OnVirtualClock();
        if (!lines.contains(QStringLiteral("No run has reached toss 35 yet")))
            history_->addOpenedRuns(
                { runShort(0), runShort(0), runShort(0), runShort(2), runShort(5) });
        if (tossed)
            QVERIFY(playFaces(QStringLiteral("表裏裏")));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        QVERIFY(printPdf(pdf, QPageSize::A4, QPageLayout::Portrait, coins));
        const QString text = run(QStringLiteral(MORVANE_PDFTOTEXT), { "-layout", pdf, "-" });
        QStringList found;
        for (const QString& line : text.split(u'\n'))
            found << line.simplified();
        const QString page = found.join(u'\n');
        for (const QString& line : lines)
            QVERIFY2(page.contains(line), qPrintable(line + QStringLiteral("\n---\n") + page));
        for (const QString& line : absent)
            QVERIFY2(!page.contains(line), qPrintable(line + QStringLiteral("\n---\n") + page));
    }

    // A page that takes long shows progress, and its Cancel is answered at once, while the
    // page is still being drawn: nothing is printed, an earlier PDF of the name stays as it was.
    void cancelWhileTheDrawingLastsPrintsNothing_data()
    {
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<QString>("cancelText"); // the progress dialog's button
        QTest::newRow("English") << false << QStringLiteral("Cancel");
        QTest::newRow("Japanese") << true << QStringLiteral("キャンセル");
    }
    void cancelWhileTheDrawingLastsPrintsNothing()
    {
        QFETCH(bool, japanese);
        QFETCH(QString, cancelText);
        const test::JapaneseTexts translation(japanese);
        QVERIFY(translation.loaded());
        openForm1OnVirtualClock();
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        QFile earlier(pdf);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier page\n");
        earlier.close();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // The drawing lasts until the test lets it end, well after the Cancel.
        QSemaphore letEnd;
        std::atomic<bool> started { false };
        std::atomic<bool> ended { false };
        const PagePainter slow = [&](QPainter& painter, const QRectF& page) {
            started = true;
            letEnd.tryAcquire(1, 10000); // a Cancel not heard fails the test, not hangs it
            painter.drawRect(page);
            ended = true;
        };
        test::ModalAnswerer answer;
        QString shownText;
        answer.answerDialog = [&](QDialog* dialog) {
            if (auto* cancel = dialog->findChild<QPushButton*>()) {
                shownText = cancel->text();
                cancel->click();
            }
        };
        QVERIFY(!printPageAway(printer,
            { form_.get(), QStringLiteral("Print the run"), QStringLiteral("runs"), slow,
                QStringLiteral("Preparing the page...") }));
        QVERIFY(started);
        QVERIFY(!ended);
        QCOMPARE(answer.dialogs, QStringList { QStringLiteral("QProgressDialog") });
        QCOMPARE(shownText, cancelText);
        letEnd.release();
        QTRY_VERIFY(ended);
        QFile after(pdf);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), QByteArray("an earlier page\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { "page.pdf" });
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

#include "Translation.h"
#include "WidgetTestMain.h"
#include "common/CopyNotice.h"

#include <QWidget>
#include <QtTest>

using namespace morvane;

// The program's own translation step alone, as its start-up runs it, without the plural forms the
// other tests' fixture installs for itself: a count of one reads "1 toss" under every locale the
// program leaves English, and the Japanese under a Japanese one.
class PluralsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installTranslations(*qApp); }

    void tossesCopied_data()
    {
        QTest::addColumn<int>("tosses");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("japanese");
        QTest::addRow("one") << 1 << "Copied 1 toss" << QStringLiteral("1回分をコピーしました");
        QTest::addRow("two") << 2 << "Copied 2 tosses" << QStringLiteral("2回分をコピーしました");
        QTest::addRow("a full run")
            << 100 << "Copied 100 tosses" << QStringLiteral("100回分をコピーしました");
    }

    // The notice a copy shows over the window, as the user reads it.
    void tossesCopied()
    {
        QFETCH(int, tosses);
        QFETCH(QString, english);
        QFETCH(QString, japanese);
        QWidget window;
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        CopyNotice* notice = CopyNotice::over(&window);
        notice->showTossesCopied(tosses);
        const bool japaneseExpected
            = qEnvironmentVariable("MORVANE_EXPECT_LANGUAGE") == QLatin1String("ja");
        QCOMPARE(notice->text(), japaneseExpected ? japanese : english);
    }
};

MORVANE_TEST_MAIN(PluralsTest)
#include "plurals_test.moc"

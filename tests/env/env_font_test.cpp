/*
 * Checks which face the texts of the main window really get. Each row builds its own Form1, which
 * is never shown, and finds one text in it by object name. The family its font resolves to must be
 * the expected one, and the font must have the characters for both sides of the coin.
 */
#include "ScriptedRandom.h"
#include "WidgetTestMain.h"
#include "main/Form1.h"
#include "main/TallyTable.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPushButton>
#include <QtTest>

using namespace morvane;

// Run under a private font setup that holds only the faces named in MORVANE_EXPECT_FAMILY and
// perhaps a Latin one: the main window must still find a face with kana and kanji.
class EnvFontTest : public QObject {
    Q_OBJECT

private slots:
    void everyTextResolvesAJapaneseFace_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addRow("window") << QStringLiteral("Form1");
        QTest::addRow("title") << QStringLiteral("Label1");
        QTest::addRow("face cell") << QStringLiteral("Labme(1)");
        QTest::addRow("change cell") << QStringLiteral("tm(100)");
        QTest::addRow("row header") << QStringLiteral("Label4");
        QTest::addRow("AutoStart") << QStringLiteral("Command4");
    }

    void everyTextResolvesAJapaneseFace()
    {
        QFETCH(QString, widget);
        test::RecordingCues cues;
        test::ScriptedRandom random;
        test::FixedTimeOfDay clock;
        Form1 form(cues, random, clock);
        const TallyCell* cell = form.findChild<TallyTable*>()->cell(widget);
        // findChild() searches only below the form, so the form's own name is matched separately.
        QWidget* w = widget == form.objectName() ? &form : form.findChild<QWidget*>(widget);
        QVERIFY(w || cell);
        const QFont font = cell ? cell->font : w->font();
        // QFontInfo names the face that was matched, while font.family() would only give back the
        // one asked for.
        const QFontInfo info(font);
        qInfo("%s resolves to %s", qPrintable(widget), qPrintable(info.family()));
        QCOMPARE(info.family(), qEnvironmentVariable("MORVANE_EXPECT_FAMILY"));
        const QFontMetrics metrics(font);
        QVERIFY(metrics.inFont(QChar(u'表')));
        QVERIFY(metrics.inFont(QChar(u'裏')));
    }
};

MORVANE_TEST_MAIN(EnvFontTest)
#include "env_font_test.moc"

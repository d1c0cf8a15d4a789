#include "Fonts.h"
#include "Form2.h"
#include "Startup.h"
#include "TallyTable.h"

#include <QApplication>
#include <QFontInfo>
#include <QPushButton>
#include <QtTest>

using namespace morvane;

// Runs the start-up exactly as main does, so that a step main leaves out shows here.
class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void startsTheMainWindowWithTheDesignFaceStandIns()
    {
        QVERIFY2(QFont::substitutes(designFamily()).isEmpty(), "test must start unsubstituted");
        // A Japanese user, so that the start-up's translation step shows in the window title.
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
        QString error;
        const std::unique_ptr<Program> program = startProgram(error);
        QVERIFY2(program, qPrintable(error));
        QVERIFY(error.isEmpty());

        // Qt keeps substitutes in lower case.
        QCOMPARE(QFont::substitutes(designFamily()).value(0), QStringLiteral("ipapgothic"));
        Form1& form1 = program->form1();
        QVERIFY(form1.isVisible());
        QCOMPARE(
            form1.windowTitle(), QStringLiteral("Morvane 1 （コイン投げによるシミュレーション）"));
        QVERIFY(QTest::qWaitForWindowExposed(&form1));
        const TallyCell* cell = form1.findChild<TallyTable*>()->cell(QStringLiteral("Labme(1)"));
        QVERIFY(cell);
        const QFontInfo face(cell->font);
        QVERIFY2(QFontMetrics(cell->font).inFont(QChar(u'表')), qPrintable(face.family()));

        // The main window's handlers are wired: Help opens the help window.
        auto* help = form1.findChild<QPushButton*>(QStringLiteral("Command6"));
        QVERIFY(help);
        help->click();
        QTRY_VERIFY(form1.helpWindow() && form1.helpWindow()->isVisible());
    }
};

QTEST_MAIN(StartupTest)
#include "program_startup_test.moc"

#include "WidgetTestMain.h"
#include "help/Form2.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QtTest>
#include <cstdio>

using namespace morvane;

// The Exit box and the help window's Close button use the platform's default face. Qt and
// fontconfig take the language from the environment, so each locale runs in a child process of
// its own; the locale need not be generated on the machine for either of them to read it.

namespace {

// One control's face as the child reports it: family, advances of "i" and "W", and whether the
// face itself (not a fallback behind it) writes Japanese.
struct Face {
    QString family;
    double narrow = 0;
    double wide = 0;
    bool japanese = false;

    bool proportional() const { return narrow > 0 && narrow < wide; }
    QString describe() const
    {
        return QStringLiteral("%1 (i %2, W %3%4)")
            .arg(family)
            .arg(narrow)
            .arg(wide)
            .arg(japanese ? QStringLiteral(", Japanese") : QString());
    }
};

QString report(const QWidget* widget)
{
    const QFontMetricsF metrics(widget->font());
    const QString family = QFontInfo(widget->font()).family();
    return QStringLiteral("%1\t%2\t%3\t%4")
        .arg(family)
        .arg(metrics.horizontalAdvance(QLatin1Char('i')))
        .arg(metrics.horizontalAdvance(QLatin1Char('W')))
        .arg(QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese) ? 1 : 0);
}

// Child mode: prints the exit box's and the Close button's faces, with or without the program's
// font set-up, which runs first as in the program.
int reportFaces(int argc, char** argv, bool withSetUp)
{
    QApplication app(argc, argv);
    if (withSetUp)
        test::setUpAsTheProgram();
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Morvane"),
        QStringLiteral("This software will exit."), QMessageBox::Ok);
    const auto* text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    Form2 help;
    const auto* close = help.findChild<QPushButton*>(QStringLiteral("Command1"));
    if (text == nullptr || close == nullptr)
        return 3;
    std::printf("%s\n%s\n", qPrintable(report(text)), qPrintable(report(close)));
    return 0;
}

} // namespace

class DefaultFontTest : public QObject {
    Q_OBJECT

private slots:
    void defaultFaceSuitsTheLocale_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<bool>("japanese");
        QTest::addRow("C") << "C.UTF-8"
                           << "" << false;
        QTest::addRow("English") << "en_US.UTF-8"
                                 << "" << false;
        QTest::addRow("Chinese") << "zh_CN.UTF-8"
                                 << "" << false;
        QTest::addRow("Japanese by LANG") << "ja_JP.UTF-8"
                                          << "" << true;
        QTest::addRow("Japanese by LC_ALL") << "C.UTF-8"
                                            << "ja_JP.UTF-8" << true;
    }

    // Under a Japanese locale fontconfig's first choice has Latin letters of one width; the
    // program's set-up must give these controls a proportional Japanese face instead, and
    // under any other locale leave them exactly as the platform has them.
    void defaultFaceSuitsTheLocale()
    {
        QFETCH(QString, lang);
        QFETCH(QString, lcAll);
        QFETCH(bool, japanese);
        const QList<Face> platform = facesUnder(lang, lcAll, QStringLiteral("--plain"));
        const QList<Face> program = facesUnder(lang, lcAll, QStringLiteral("--set-up"));
        QCOMPARE(platform.size(), 2);
        QCOMPARE(program.size(), 2);
        const char* controls[] = { "exit box", "Close button" };
        for (int i = 0; i < 2; ++i) {
            qInfo("%s: platform %s, program %s", controls[i], qPrintable(platform[i].describe()),
                qPrintable(program[i].describe()));
            if (japanese) {
                QVERIFY2(program[i].proportional(), controls[i]);
                QVERIFY2(program[i].japanese, controls[i]);
            } else {
                QCOMPARE(program[i].family, platform[i].family);
                QCOMPARE(program[i].narrow, platform[i].narrow);
                QCOMPARE(program[i].wide, platform[i].wide);
            }
        }
    }

private:
    static QList<Face> facesUnder(const QString& lang, const QString& lcAll, const QString& mode)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& name : env.keys()) {
            if (name.startsWith(QStringLiteral("LC_")) || name == QStringLiteral("LANGUAGE")
                || name == QStringLiteral("FC_LANG"))
                env.remove(name);
        }
        env.insert(QStringLiteral("LANG"), lang);
        if (!lcAll.isEmpty())
            env.insert(QStringLiteral("LC_ALL"), lcAll);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), { mode });
        QList<Face> faces;
        if (!child.waitForFinished(60000) || child.exitCode() != 0) {
            qWarning("child under %s failed: %s", qPrintable(lang),
                child.readAllStandardError().constData());
            return faces;
        }
        const QStringList lines
            = QString::fromUtf8(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        for (const QString& line : lines) {
            const QStringList fields = line.split('\t');
            if (fields.size() == 4)
                faces.append({ fields[0], fields[1].toDouble(), fields[2].toDouble(),
                    fields[3] == QStringLiteral("1") });
        }
        return faces;
    }
};

int main(int argc, char** argv)
{
    if (argc > 1 && (qstrcmp(argv[1], "--plain") == 0 || qstrcmp(argv[1], "--set-up") == 0))
        return reportFaces(argc, argv, qstrcmp(argv[1], "--set-up") == 0);
    QCoreApplication app(argc, argv);
    DefaultFontTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "default_font_test.moc"

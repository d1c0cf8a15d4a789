/*
 * Checks what Print does when its code lives in a module loaded at run time. Each test points the
 * program at a folder, opens the main window, triggers the "printRuns" action and reads from a
 * ModalAnswerer what the user was shown. The failing rows expect a message with a reason; the
 * working module must open the dialog and leave a PDF. Both also look at the process's memory map,
 * to tell whether Qt's print support has come in.
 */
#include "ModalAnswerer.h"
#include "Modules.h"
#include "ShownForm1.h"
#include "WidgetTestMain.h"
#include "menu/Commands.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

using namespace morvane;

namespace {

// Searches the kernel's list of files mapped into this process, so it sees the library however it
// was loaded. A list that cannot be opened counts as not mapped.
bool printSupportMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6PrintSupport");
}

} // namespace

// Qt Test runs the slots in the order they are declared. The checks that print support is not
// mapped hold only while no earlier slot has loaded the working module.
class PrintModuleTest : public QObject, protected test::ShownForm1 {
    Q_OBJECT

private slots:
    // Runs after every data row, also after one that failed, so no row inherits another's folder.
    void cleanup() { setModuleFolder(QString()); }

    // An empty folder, "garbage", "cut" and "pipe" are keywords the test turns into a scratch
    // folder; the two macros are used as folders directly. The reason need only occur somewhere in
    // the message.
    void aModuleThatCannotServeSaysSo_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QString() << QStringLiteral("morvane_print.so is missing.");
        QTest::newRow("not a library") << QStringLiteral("garbage") << QStringLiteral("ELF");
        QTest::newRow("no entry point") << QStringLiteral(MORVANE_MODULE_WITHOUT_ENTRY)
                                        << QStringLiteral("has no entry point morvane_print.");
        QTest::newRow("unresolved symbol")
            << QStringLiteral(MORVANE_MODULE_UNRESOLVED) << QStringLiteral("morvane_nowhere");
        // The loader would end the program with SIGBUS on the first, and wait for ever on the
        // second.
        QTest::newRow("cut to 5000 bytes")
            << QStringLiteral("cut") << QStringLiteral("morvane_print.so is cut short");
        QTest::newRow("named pipe")
            << QStringLiteral("pipe") << QStringLiteral("morvane_print.so is not a regular file.");
    }

    // A module missing or broken after an update leaves the program running: Print says why
    // printing is not available, and the next Print tries again.
    void aModuleThatCannotServeSaysSo()
    {
        QFETCH(QString, folder);
        QFETCH(QString, reason);
        QTemporaryDir scratch;
        if (folder.isEmpty()) {
            folder = scratch.path();
        } else if (folder == QStringLiteral("garbage")) {
            folder = scratch.path();
            QFile junk(scratch.filePath(QStringLiteral("morvane_print.so")));
            QVERIFY(junk.open(QIODevice::WriteOnly));
            // No ELF header at the start. The file is closed, and its bytes flushed, as this
            // branch ends, before Print looks at it.
            junk.write(QByteArray(4096, 'x'));
        } else if (folder == QStringLiteral("cut")) {
            folder = scratch.path();
            const QString cut = scratch.filePath(QStringLiteral("morvane_print.so"));
            QVERIFY(QFile::copy(QStringLiteral(MORVANE_PRINT_MODULE_DIR "/morvane_print.so"), cut));
            // The ELF header survives in the first 5000 bytes, so the file still begins like a
            // library.
            QVERIFY(QFile::resize(cut, 5000));
        } else if (folder == QStringLiteral("pipe")) {
            folder = scratch.path();
            QCOMPARE(mkfifo(QFile::encodeName(scratch.filePath(QStringLiteral("morvane_print.so")))
                                .constData(),
                         0600),
                0);
        }
        setModuleFolder(folder);
        openForm1OnVirtualClock();
        for (int attempt = 0; attempt < 2; ++attempt) {
            // A new answerer for each attempt, so the second cannot pass on the first one's text.
            test::ModalAnswerer answer;
            commands_->action("printRuns")->trigger();
            QVERIFY2(answer.text.startsWith(QStringLiteral("Printing is not available:\n")),
                qPrintable(answer.text));
            QVERIFY2(answer.text.contains(reason), qPrintable(answer.text));
            QCOMPARE(answer.dialogs, QStringList());
        }
        QVERIFY(!printSupportMapped());
        QVERIFY(form_->isVisible());
    }

    // The program pays for Qt's print support only once Print is asked for: then the module
    // brings it and the print dialog opens, which writes the page to a PDF as to a printer.
    // Last, since a loaded module stays loaded.
    void printLoadsThePrintSupportOnlyThen()
    {
        openForm1OnVirtualClock();
        QVERIFY(playFaces(QStringLiteral("表裏")));
        QVERIFY(!printSupportMapped());
        setModuleFolder(QStringLiteral(MORVANE_PRINT_MODULE_DIR));
        QTemporaryDir scratch;
        const QString pdf = scratch.filePath(QStringLiteral("handout.pdf"));
        test::ModalAnswerer answer;
        // Runs while trigger() is still waiting on the dialog. Without the expected fields it
        // rejects, so the test fails at the PDF below instead of hanging.
        answer.answerDialog = [&](QDialog* dialog) {
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            if (!printers || !file) {
                dialog->reject();
                return;
            }
            printers->setCurrentIndex(printers->count() - 1); // "Print to File (PDF)"
            file->setText(pdf);
            dialog->accept();
        };
        commands_->action("printRuns")->trigger();
        QCOMPARE(answer.dialogs, QStringList { QStringLiteral("QPrintDialog") });
        QCOMPARE(answer.titles, QStringList { QStringLiteral("Print the run") });
        QCOMPARE(answer.text, QString());
        QVERIFY(printSupportMapped());
        QFile printed(pdf);
        QVERIFY(printed.open(QIODevice::ReadOnly));
        QVERIFY(printed.read(5) == "%PDF-");
    }
};

MORVANE_TEST_MAIN(PrintModuleTest)
#include "print_module_test.moc"

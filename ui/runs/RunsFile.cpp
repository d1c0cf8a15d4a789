#include "RunsFile.h"

#include "RunsTable.h"
#include "TallyWords.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>
#include <QStandardPaths>
#include <cerrno>

namespace morvane {

QByteArray runsFileBytes(const RunHistory& history)
{
    // The table's own row headers, so the file reads as the table does; the mark makes
    // spreadsheets that otherwise guess a legacy code page keep the Japanese.
    const RunsTableWords words = TallyWords::tableWords(QCoreApplication::translate("Runs", "Run"));
    return "\xEF\xBB\xBF"
        + QByteArray::fromStdString(runsTable(words, history.allRuns(), commaSeparated));
}

QString defaultRunsFilePath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const QString name
        = QStringLiteral("morvane-runs-%1.csv")
              .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmm")));
    return QDir(folder).filePath(name);
}

bool writeRunsFile(const QString& path, const QByteArray& bytes, QString& error)
{
    if (QFileInfo(path).isDir()) {
        error = QCoreApplication::translate("Runs", "%1 is a folder.").arg(path);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    // Qt counts a write cut short by a full disk or a size limit as done, so the temporary file's
    // size is checked before it may replace the old one; and where it does fail the write, it
    // names no reason ("Unknown error"), so the system's is asked for.
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.flush() || file.size() != bytes.size()) {
        const int cause = errno;
        error = file.error() == QFileDevice::NoError || cause == ENOSPC || cause == EFBIG
                || cause == EDQUOT
            ? QCoreApplication::translate("Runs", "The disk is full.")
            : file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

bool saveRunsTo(const QString& path, const RunHistory& history, QWidget* parent)
{
    QString error;
    if (writeRunsFile(path, runsFileBytes(history), error))
        return true;
    QMessageBox box(QMessageBox::Warning, QCoreApplication::translate("Runs", "Save the runs"),
        QCoreApplication::translate("Runs", "The runs could not be saved to %1:\n%2")
            .arg(QDir::toNativeSeparators(path), error),
        QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("saveFailedBox"));
    box.exec();
    return false;
}

bool saveRuns(const RunHistory& history, QWidget* parent)
{
    const QString path
        = QFileDialog::getSaveFileName(parent, QCoreApplication::translate("Runs", "Save the runs"),
            defaultRunsFilePath(), QCoreApplication::translate("Runs", "CSV files (*.csv)"));
    if (path.isEmpty())
        return false;
    return saveRunsTo(path, history, parent);
}

} // namespace morvane

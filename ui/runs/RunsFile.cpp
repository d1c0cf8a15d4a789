#include "runs/RunsFile.h"

#include "RunsTable.h"
#include "common/TallyWords.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>
#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace morvane {

namespace {

// Why the last write failed, as errno tells it; cleared before each write. Qt's Windows file
// engine writes with WriteFile, which leaves its reason in GetLastError instead.
void clearWriteCause()
{
#ifdef Q_OS_WIN
    SetLastError(ERROR_SUCCESS);
#else
    errno = 0;
#endif
}

int writeCause()
{
#ifdef Q_OS_WIN
    const DWORD cause = GetLastError();
    return cause == ERROR_DISK_FULL || cause == ERROR_HANDLE_DISK_FULL ? ENOSPC : 0;
#else
    return errno;
#endif
}

bool diskFull(int cause)
{
#ifdef EDQUOT
    if (cause == EDQUOT)
        return true;
#endif
    return cause == ENOSPC || cause == EFBIG;
}

// Qt counts a write cut short by a full disk or a size limit as done; and where it does fail the
// write, it names no reason ("Unknown error"), so the system's, `cause`, is asked for.
QString writeFailure(const QFileDevice& file, int cause)
{
    return file.error() == QFileDevice::NoError || diskFull(cause)
        ? QCoreApplication::translate("Runs", "The disk is full.")
        : file.errorString();
}

// Whether `path`'s name is longer than the file system holding its folder allows; false when the
// folder cannot say (a missing one is the save's to report). On Linux a name's bytes are what
// count: one Japanese character takes three; on Windows its UTF-16 units: one each.
bool nameTooLong(const QString& path)
{
    const QFileInfo info(path);
#ifdef Q_OS_WIN
    // The volume's limit on one name, 255 on NTFS, FAT32 and exFAT.
    const QString root = QDir::toNativeSeparators(info.absoluteDir().rootPath());
    DWORD limit = 0;
    if (!GetVolumeInformationW(reinterpret_cast<const wchar_t*>(root.utf16()), nullptr, 0, nullptr,
            &limit, nullptr, nullptr, 0))
        return false;
    return limit > 0 && info.fileName().size() > qsizetype(limit);
#else
    const long limit = pathconf(QFile::encodeName(info.absolutePath()).constData(), _PC_NAME_MAX);
    return limit > 0 && QFile::encodeName(info.fileName()).size() > limit;
#endif
}

QString nameTooLongText()
{
#ifdef Q_OS_WIN
    return QCoreApplication::translate(
        "Runs", "The name is too long for this folder. Choose a shorter one.");
#else
    return QCoreApplication::translate("Runs",
        "The name is too long for this folder. Choose a shorter one (a Japanese character takes "
        "as much room as three letters).");
#endif
}

// Through a temporary file beside `path` that replaces it only once complete. `besideRefused`
// tells that the temporary file could not even be made there (a folder that takes no new file).
bool writeReplacing(const QString& path, const QByteArray& bytes, QString& error,
    bool& besideRefused, const std::atomic<bool>* cancelled = nullptr)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        besideRefused = file.error() == QFileDevice::OpenError;
        error = file.errorString();
        return false;
    }
    // The temporary file's size is checked before it may replace the old one.
    clearWriteCause();
    if (file.write(bytes) != bytes.size() || !file.flush() || file.size() != bytes.size()) {
        error = writeFailure(file, writeCause());
        file.cancelWriting();
        return false;
    }
    // The last moment a Cancel can still leave the old file as it was.
    if (cancelled && *cancelled) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

// Over the file itself, for a file that cannot be replaced: its old content is read whole first,
// and what the new content overwrote is written back if the new content does not fit. QSaveFile's
// own direct-write fallback would empty the file before a byte of the new content is known to fit.
bool writeInPlace(const QString& path, const QByteArray& bytes, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        error = file.errorString();
        return false;
    }
    const QByteArray old = file.readAll();
    if (old.size() != file.size()) {
        error = file.errorString();
        return false;
    }
    clearWriteCause();
    const qint64 written = file.seek(0) ? file.write(bytes) : -1;
    if (written == bytes.size() && file.resize(bytes.size()))
        return true;
    const QString reason = writeFailure(file, writeCause());
    // Bytes the new content never reached are still the old ones; rewriting only the others
    // needs no more room than they already take.
    const QByteArray overwritten = old.left(qMax(written, qint64(0)));
    const bool restored
        = file.seek(0) && file.write(overwritten) == overwritten.size() && file.resize(old.size());
    error = restored
        ? QCoreApplication::translate("Runs",
            "The folder does not allow new files, so the file was written over in place, and "
            "that failed too: %1\nIts earlier content has been put back.")
              .arg(reason)
        : QCoreApplication::translate("Runs",
            "The folder does not allow new files, so the file was written over in place, and "
            "that failed too: %1\nIts earlier content could not be put back, and the file may "
            "be incomplete.")
              .arg(reason);
    return false;
}

// A link to nothing is replaced by the file, in the folder where the user saw its name: creating
// its target instead would put the runs where the user never looked, perhaps in a folder of
// someone else's choosing. If the save fails, the link is put back as it was.
bool replaceDanglingLink(const QString& path, const QByteArray& bytes, QString& error)
{
    const std::filesystem::path link = QFileInfo(path).filesystemFilePath();
    std::error_code failure;
    const std::filesystem::path target = std::filesystem::read_symlink(link, failure);
    if (!failure)
        std::filesystem::remove(link, failure);
    if (failure) {
        error = QString::fromLocal8Bit(failure.message());
        return false;
    }
    bool besideRefused = false;
    if (writeReplacing(path, bytes, error, besideRefused))
        return true;
    std::filesystem::create_symlink(target, link, failure);
    return false;
}

// The file dialog, but a name too long for the folder is answered with a message, the dialog
// staying open to shorten it. Qt's own dialog greys out Save for it without a word, and counts
// UTF-16 characters, not bytes, so that a Japanese name too long passes it. Only where Qt's
// widgets are used: a native dialog is left to itself, and the save names the fault.
class RunsFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        if (!save_ || !nameTooLong(selectedFiles().value(0))) {
            QFileDialog::accept();
            return;
        }
        QMessageBox::warning(this, windowTitle(), nameTooLongText());
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        if (auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            buttons && !save_) {
            save_ = buttons->button(QDialogButtonBox::Save);
            if (save_)
                save_->installEventFilter(this);
        }
        QFileDialog::showEvent(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == save_ && event->type() == QEvent::EnabledChange && !save_->isEnabled()
            && nameTooLong(selectedFiles().value(0)))
            save_->setEnabled(true);
        return QFileDialog::eventFilter(watched, event);
    }

private:
    QPointer<QAbstractButton> save_;
};

// writeRunsFile's, told of a Cancel up to the moment the new file replaces the old.
bool writeWhole(const QString& path, const QByteArray& bytes, QString& error,
    const std::atomic<bool>* cancelled)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        error = QCoreApplication::translate("Runs", "%1 is a folder.").arg(path);
        return false;
    }
    if (nameTooLong(path)) {
        error = nameTooLongText();
        return false;
    }
    if (info.isSymLink() && !info.exists())
        return replaceDanglingLink(path, bytes, error);
    bool besideRefused = false;
    if (writeReplacing(path, bytes, error, besideRefused, cancelled))
        return true;
    if (cancelled && *cancelled)
        return false;
    // A writable file in a folder that takes no new file is written in place; never after any
    // other failure, since only the replacing write leaves the old file whole whatever happens.
    return besideRefused && info.isFile() && writeInPlace(path, bytes, error);
}

// The file's text from `runs`, empty when `progress` stopped it. The table's own row headers, so
// the file reads as the table does; the mark makes spreadsheets that otherwise guess a legacy
// code page keep the Japanese. Only the header words are translated here, so that a worker
// thread may call it with words looked up before.
struct FileWords {
    RunsTableWords perToss;
    RunsSummaryWords perRun;

    static FileWords now()
    {
        const QString run = QCoreApplication::translate("Runs", "Run");
        return { TallyWords::fileWords(run), TallyWords::summaryWords(run) };
    }
};

QByteArray fileBytes(const FileWords& words, const std::vector<const Run*>& runs, RunsFileRows rows,
    const RunsTableProgress& progress)
{
    const std::string text = rows == RunsFileRows::PerRun
        ? runsSummary(words.perRun, runs, commaSeparated, progress)
        : runsTable(words.perToss, runs, commaSeparated, progress);
    if (text.empty())
        return {};
    return "\xEF\xBB\xBF" + QByteArray::fromStdString(text);
}

// Makes and writes the file on a worker thread, this one answering the window meanwhile. A fresh
// thread for each save: it starts with this thread's rights, so that it writes what this one may.
class BackgroundSave {
public:
    BackgroundSave(const QString& path, const RunHistory& history, RunsFileRows rows)
        : path_(path)
        , words_(FileWords::now())
        , rows_(rows)
    {
        // A copy, so that the lesson goes on while the file is made.
        for (const Run* run : history.allRuns())
            runs_.push_back(*run);
    }

    // False with `cancelled` set when the user cancelled, with `error` when it failed.
    bool run(QWidget* parent, bool& cancelled, QString& error)
    {
        const auto count = static_cast<int>(runs_.size());
        QProgressDialog progress(
            QCoreApplication::translate("Runs", "Saving %n run(s)...", nullptr, count),
            QCoreApplication::translate("Runs", "Cancel"), 0, count, parent);
        progress.setObjectName(QStringLiteral("saveProgress"));
        progress.setWindowTitle(QCoreApplication::translate("Runs", "Save the runs"));
        progress.setWindowModality(Qt::WindowModal);
        // Many runs take long enough for certain: no wait to see whether they will.
        progress.setMinimumDuration(count >= shownAtOnceRuns ? 0 : shownAfterMs);
        progress.setValue(0);

        bool saved = false;
        std::unique_ptr<QThread> worker(QThread::create([&] { saved = work(error); }));
        QEventLoop loop;
        QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &progress,
            [&] { progress.setValue(static_cast<int>(done_.load())); });
        poll.start(pollMs);
        // Told no more, the dialog stays closed while the worker stops.
        QObject::connect(&progress, &QProgressDialog::canceled, [this, &poll] {
            cancelled_ = true;
            poll.stop();
        });
        worker->start();
        loop.exec();
        worker->wait();
        cancelled = cancelled_ && !saved;
        return saved;
    }

private:
    static constexpr int shownAfterMs = 300;
    static constexpr int shownAtOnceRuns = 20000;
    static constexpr int pollMs = 50;

    bool work(QString& error)
    {
        std::vector<const Run*> runs;
        runs.reserve(runs_.size());
        for (const Run& run : runs_)
            runs.push_back(&run);
        const QByteArray bytes = fileBytes(words_, runs, rows_, [this](std::size_t done) {
            done_ = done;
            return !cancelled_;
        });
        if (bytes.isEmpty() || cancelled_)
            return false;
        return writeWhole(path_, bytes, error, &cancelled_);
    }

    QString path_;
    FileWords words_;
    RunsFileRows rows_;
    std::vector<Run> runs_;
    std::atomic<std::size_t> done_ { 0 };
    std::atomic<bool> cancelled_ { false };
};

} // namespace

QByteArray runsFileBytes(const RunHistory& history, RunsFileRows rows)
{
    return fileBytes(FileWords::now(), history.allRuns(), rows, {});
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
    return writeWhole(path, bytes, error, nullptr);
}

bool saveRunsTo(const QString& path, const RunHistory& history, QWidget* parent, RunsFileRows rows)
{
    QString error;
    bool cancelled = false;
    if (BackgroundSave(path, history, rows).run(parent, cancelled, error))
        return true;
    if (cancelled)
        return false;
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
    const QString perToss = QCoreApplication::translate("Runs", "Runs, one row per toss (*.csv)");
    const QString perRun = QCoreApplication::translate("Runs", "Runs, one row per run (*.csv)");
    RunsFileDialog dialog(
        parent, QCoreApplication::translate("Runs", "Save the runs"), defaultRunsFilePath());
    dialog.setNameFilters({ perToss, perRun });
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    return saveRunsTo(dialog.selectedFiles().constFirst(), history, parent,
        dialog.selectedNameFilter() == perRun ? RunsFileRows::PerRun : RunsFileRows::PerToss);
}

} // namespace morvane

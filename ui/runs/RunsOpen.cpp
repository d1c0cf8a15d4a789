/*
 * Reads saved runs back from CSV files into the history while the window stays responsive. The
 * paths, from the file dialog or a drop, go into a shared OpenJob; a worker thread reads and
 * checks the files one after another, and a nested event loop on the user's thread keeps the
 * progress dialog going. Only once the worker has ended are its results looked at: the accepted
 * runs are added in one call and the refusals listed in one message. The header words must be
 * gathered on the user's thread before the worker starts, because the worker uses them too.
 */
#include "runs/RunsOpen.h"

#include "TossRule.h"
#include "common/TallyWords.h"
#include "runs/RunsFile.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <QUrl>
#include <atomic>
#include <memory>

namespace morvane {

namespace {

// The bar counts in thousandths because the dialog takes int, while byte counts here are qint64.
constexpr int progressSteps = 1000;
// Shorter than this, an Open shows no progress at all.
constexpr int progressAfterMs = 100;

// Every text as written in the source: English, whatever the window's language.
class SourceWords : public QTranslator {
public:
    // QTranslator's own answer is true until a file is loaded, and none is loaded here.
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* sourceText, const char*, int) const override
    {
        return QString::fromUtf8(sourceText);
    }
};

// The file's header words as TallyWords gives them while `translator` comes first.
RunsTableWords wordsUnder(QTranslator& translator)
{
    // The translator installed last is asked first, so this one answers before the window's own.
    // It is removed as soon as the words are taken, so the caller may keep it on the stack.
    QCoreApplication::installTranslator(&translator);
    const RunsTableWords words = TallyWords::fileWords(QCoreApplication::translate("Runs", "Run"));
    QCoreApplication::removeTranslator(&translator);
    return words;
}

std::string joinedHeader(const RunsTableWords& words)
{
    return words.run + ',' + words.toss + ',' + words.face + ',' + words.balance;
}

// One file's read, on the worker thread.
struct FileRead {
    QString path;
    qint64 size = 0;
    QString cannotRead; // the system's reason, when the file could not be opened or read
    RunsReadResult result;
};

// What the worker shares with the user's thread while it reads.
struct OpenJob {
    // Not guarded: the user's thread fills the list before the worker starts and touches it again
    // only after wait().
    std::vector<FileRead> files;
    std::size_t room = 0;
    // The three atomics are what both threads use during the read: the worker advances done and
    // current, Cancel sets cancel.
    std::atomic<qint64> done { 0 };
    std::atomic<int> current { 0 };
    std::atomic<bool> cancel { false };
    qint64 total = 0;

    void run()
    {
        // Bytes of the files already gone through. With files of 300 and 100 bytes, byte 50 of the
        // second gives done = 350 of 400, which the bar shows as 875 of 1000.
        qint64 before = 0;
        for (FileRead& file : files) {
            read(file, before);
            // The whole size counts even when the file was refused early, so the next file starts
            // from the right place on the bar.
            before += file.size;
            done = before;
            ++current;
            if (file.result.fault == RunsFault::Cancelled)
                return;
            // Only a file without a fault uses up room; a refused one leaves it all to the files
            // after it.
            if (file.result.fault == RunsFault::None)
                room -= file.result.runs.size();
        }
    }

    void read(FileRead& file, qint64 before)
    {
        QFile in(file.path);
        if (!in.open(QIODevice::ReadOnly)) {
            file.cannotRead = in.errorString();
            return;
        }
        // No more than the limit and a byte, whatever the file claims: a device never ends.
        const QByteArray bytes = in.read(qint64(runsFileMaxBytes) + 1);
        if (in.error() != QFileDevice::NoError) {
            file.cannotRead = in.errorString();
            return;
        }
        const std::string_view text(bytes.constData(), std::size_t(bytes.size()));
        // The callback reports the position within this file and answers false once Cancel is
        // pressed. headerLanguages() was already built by open, so no translator is installed from
        // this thread.
        file.result = readRuns(text, RunsOpen::headerLanguages(), room, [&](std::size_t at) {
            done = before + qint64(at);
            return !cancel;
        });
    }
};

} // namespace

const std::vector<RunsTableWords>& RunsOpen::headerLanguages()
{
    // Installing a translator tells every widget that the language changed: done once only.
    static const std::vector<RunsTableWords> languages = [] {
        std::vector<RunsTableWords> words;
        SourceWords english;
        // The order is relied on: a result's language is an index into this list, 0 for English
        // and 1 for Japanese when that translation loads.
        words.push_back(wordsUnder(english));
        QTranslator japanese;
        if (japanese.load(QStringLiteral(":/i18n/morvane_ja.qm")))
            words.push_back(wordsUnder(japanese));
        return words;
    }();
    return languages;
}

// Builds the reason from the fault, then puts the file's name before it, and the line when there
// is one. Column and kind names come from the language the file's header was recognised in; a
// negative language means none was, and the window's words stand in.
QString RunsOpen::refusal(const QString& path, const RunsReadResult& result)
{
    const auto found = QString::fromStdString(result.found);
    const auto expected = QString::number(result.expected);
    const RunsTableWords here = TallyWords::fileWords(QCoreApplication::translate("Runs", "Run"));
    const RunsTableWords& file
        = result.language >= 0 ? headerLanguages()[std::size_t(result.language)] : here;
    // In the order that result.column counts them, 0 for the run to 4 for the kind; the clamp
    // below keeps the index inside the array.
    const std::string columns[] { file.run, file.toss, file.face, file.balance, file.kind };
    QString what;
    switch (result.fault) {
    case RunsFault::None:
    case RunsFault::Cancelled:
        return {};
    case RunsFault::TooLarge:
        what = tr("the file is larger than %n MB, the most a runs file may be.", "",
            int(runsFileMaxBytes / (std::size_t { 1024 } * 1024)));
        break;
    case RunsFault::Empty:
        what = tr("the file is empty.");
        break;
    case RunsFault::NotText:
        what = tr("this is not a text file.");
        break;
    case RunsFault::NotUtf8:
        what = tr("the text is not UTF-8.");
        break;
    case RunsFault::BrokenQuote:
        what = tr("a quotation mark is not closed, or text follows a closing one.");
        break;
    case RunsFault::UnknownHeader:
        what = tr("this is not the header of a runs file, which is “%1”.")
                   .arg(QString::fromStdString(joinedHeader(here)));
        break;
    case RunsFault::NoRuns:
        what = tr("the file holds the header and no runs.");
        break;
    case RunsFault::FieldCount:
        what = tr("the row has %n field(s) where the header has %1.", "", found.toInt())
                   .arg(expected);
        break;
    case RunsFault::NotANumber:
        what = tr("“%1” is not a number (%2).")
                   .arg(found, QString::fromStdString(columns[std::clamp(result.column, 0, 4)]));
        break;
    case RunsFault::RunOutOfOrder:
        // Run 1 has no run before it to name. Otherwise expected 4 and found 6 give “run 6 follows
        // run 3”.
        what = result.expected == 1
            ? tr("the first run is numbered %1, not 1.").arg(found)
            : tr("run %1 follows run %2: the runs are numbered 1, 2, 3 and so on.")
                  .arg(found, QString::number(result.expected - 1));
        break;
    case RunsFault::TossOutOfOrder:
        what = tr("toss %1 where toss %2 was due.").arg(found, expected);
        break;
    case RunsFault::TooManyTosses:
        what = tr("toss %1: a run has at most %n toss(es).", "", int(result.expected)).arg(found);
        break;
    case RunsFault::UnknownFace:
        what = tr("“%1” is not a face, which is %2 or %3.")
                   .arg(found, TallyWords::face(frontFace), TallyWords::face(backFace));
        break;
    case RunsFault::WrongBalance:
        what = tr("the balance is %1, but the faces so far make it %2.").arg(found, expected);
        break;
    case RunsFault::UnknownKind:
        what = tr("“%1” is not a kind of run, which is %2 or %3.")
                   .arg(found, QString::fromStdString(file.classRun),
                       QString::fromStdString(file.quickRun));
        break;
    case RunsFault::KindChanged:
        what = tr("the kind changes within run %1.").arg(expected);
        break;
    case RunsFault::TooManyRuns:
        what = tr("with it there would be more than %Ln run(s), the most the program keeps.", "",
            int(runsKeptMax));
        break;
    }
    const QString name = QFileInfo(path).fileName();
    return result.line > 0 ? tr("%1, line %2: %3").arg(name).arg(result.line).arg(what)
                           : tr("%1: %2").arg(name, what);
}

int RunsOpen::open(RunHistory& history, const QStringList& paths, QWidget* parent)
{
    // The progress dialog's event loop must not start a second Open over the first.
    static bool busy = false;
    if (busy || paths.isEmpty())
        return 0;
    busy = true;
    // Clears the flag on each way out, Cancel included; left set, it would make every later Open
    // return 0.
    const auto done = qScopeGuard([] { busy = false; });

    auto job = std::make_shared<OpenJob>();
    // The min keeps the unsigned subtraction from wrapping round if more than runsKeptMax runs are
    // kept.
    job->room = runsKeptMax - std::min(runsKeptMax, history.kept().size());
    for (const QString& path : paths) {
        // Capped as the read itself is, so that one huge file does not leave the bar nearly still
        // for the others.
        const qint64 size = std::min(QFileInfo(path).size(), qint64(runsFileMaxBytes) + 1);
        job->files.push_back({ path, size, {}, {} });
        job->total += size;
    }
    headerLanguages(); // on this thread, where the translators are

    // The window may be closed while the files are read, taking its dialogs with it.
    const QPointer<QWidget> over = parent;
    const QPointer<QProgressDialog> progress
        = new QProgressDialog(tr("Reading %1…").arg(QFileInfo(paths.front()).fileName()),
            tr("Cancel"), 0, progressSteps, parent);
    progress->setObjectName(QStringLiteral("openProgress"));
    progress->setWindowTitle(tr("Open runs"));
    progress->setWindowModality(Qt::WindowModal);
    // Reaching the last step must neither hide nor reset the dialog, as the worker may still be
    // busy; it goes when it is deleted below.
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setMinimumDuration(progressAfterMs);
    progress->setValue(0);
    QObject::connect(progress, &QProgressDialog::canceled, [job] { job->cancel = true; });
    auto* tick = new QTimer(progress);
    int shownFile = 0;
    // Capturing locals by reference works because the timer belongs to the dialog, which is
    // deleted before they go out of scope.
    QObject::connect(tick, &QTimer::timeout, progress, [&, job] {
        // The worker moves current past the last file when it is done: with two files it ends at
        // 2, and the label stays on index 1.
        const int current = std::min<int>(job->current, int(paths.size()) - 1);
        if (current != shownFile) {
            shownFile = current;
            progress->setLabelText(tr("Reading %1…").arg(QFileInfo(paths[current]).fileName()));
        }
        // The total is 0 when the files are all empty or missing, and must not be divided by.
        if (job->total > 0)
            progress->setValue(int(job->done * progressSteps / job->total));
    });
    tick->start(25);

    QEventLoop loop;
    std::unique_ptr<QThread> worker(QThread::create([job] { job->run(); }));
    // The signal comes from the worker's thread and is queued to this one, so a worker that
    // finishes before exec() still ends the loop.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    // finished is sent just before the thread really ends. Waiting makes it valid to destroy the
    // QThread and to read the job's plain fields.
    worker->wait();
    // Not close(): the progress dialog's close counts as Cancel.
    delete progress;
    // A Cancel pressed after the last file was read still counts, and nothing has joined yet.
    if (job->cancel)
        return -1;

    // The history may have grown while the files were read: the room is counted again here.
    std::size_t room = runsKeptMax - std::min(runsKeptMax, history.kept().size());
    std::vector<Run> joined;
    QStringList refused;
    for (FileRead& file : job->files) {
        RunsReadResult& result = file.result;
        if (!file.cannotRead.isEmpty()) {
            refused << tr("%1: the file could not be read: %2")
                           .arg(QFileInfo(file.path).fileName(), file.cannotRead);
            continue;
        }
        // The message points at the first run that does not fit: with room for 3, runLines[3] is
        // the line of the file's fourth run.
        if (result.fault == RunsFault::None && result.runs.size() > room) {
            result.fault = RunsFault::TooManyRuns;
            result.line = result.runLines[room];
        }
        if (result.fault != RunsFault::None) {
            refused << refusal(file.path, result);
            continue;
        }
        room -= result.runs.size();
        std::move(result.runs.begin(), result.runs.end(), std::back_inserter(joined));
    }
    const int count = int(joined.size());
    // One call for all files, in the order of the paths; the history is left alone when nothing
    // was accepted.
    if (count > 0)
        history.addOpenedRuns(std::move(joined));
    if (!refused.isEmpty()) {
        // `over` is null if the window was closed during the read, and the box then opens without
        // a parent.
        QMessageBox box(QMessageBox::Warning, tr("Open runs"),
            tr("%n file(s) could not be opened, and none of their runs joined:", "",
                int(refused.size()))
                + u'\n' + refused.join(u'\n'),
            QMessageBox::Ok, over);
        box.setObjectName(QStringLiteral("openRefusedBox"));
        box.exec();
    }
    return count;
}

void RunsOpen::choose(RunHistory& history, QWidget* parent)
{
    // Starts in the folder that saving proposes, so saved files are at hand.
    QFileDialog dialog(parent, tr("Open runs"), QFileInfo(defaultRunsFilePath()).path(),
        QCoreApplication::translate("Runs", "CSV files (*.csv)"));
    dialog.setObjectName(QStringLiteral("openRunsDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (dialog.exec() != QDialog::Accepted)
        return;
    open(history, dialog.selectedFiles(), parent);
}

// Two local files and one web address give an empty list, not the two files. Null data or data
// without URLs gives an empty list too, for which open returns 0.
QStringList RunsOpen::droppedFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            return {};
        files << url.toLocalFile();
    }
    return files;
}

} // namespace morvane

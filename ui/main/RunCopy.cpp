#include "main/RunCopy.h"

#include "RunCopyText.h"
#include "main/TallyTable.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QShortcut>
#include <QWidget>

namespace morvane {

namespace {

// The words of the table's own row headers, translated as the table is, without the trailing space
// some blocks carry.
std::string headerWord(const char* text)
{
    return QCoreApplication::translate("Form1", text).toStdString();
}

} // namespace

RunCopy::RunCopy(const TallyTable& table, QWidget* window)
    : QObject(window)
    , table_(table)
{
    // A window shortcut comes before the focused button sees the key, and leaves Enter and
    // Space to the buttons.
    auto* shortcut = new QShortcut(QKeySequence::Copy, window);
    shortcut->setObjectName(QStringLiteral("copyRun"));
    connect(shortcut, &QShortcut::activated, this, &RunCopy::copy);
}

QString RunCopy::text() const
{
    const RunCopyHeader header { headerWord(QT_TRANSLATE_NOOP("Form1", "Number of times")),
        headerWord(QT_TRANSLATE_NOOP("Form1", "Front or Back")),
        headerWord(QT_TRANSLATE_NOOP("Form1", "Number of change")) };
    return QString::fromStdString(runCopyText(header, table_.filledTosses()));
}

void RunCopy::copy()
{
    QGuiApplication::clipboard()->setText(text());
    emit copied(static_cast<int>(table_.filledTosses().size()));
}

} // namespace morvane

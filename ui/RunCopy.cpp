#include "RunCopy.h"

#include "RunCopyText.h"
#include "TallyTable.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QShortcut>
#include <QWidget>

namespace morvane {

namespace {

// The words of the table's own row headers, without the trailing space some blocks carry.
std::string headerWord(const char* text)
{
    return QCoreApplication::translate("RunCopy", text).toStdString();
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
    const RunCopyHeader header { headerWord(QT_TRANSLATE_NOOP("RunCopy", "Number of times")),
        headerWord(QT_TRANSLATE_NOOP("RunCopy", "Front or Back")),
        headerWord(QT_TRANSLATE_NOOP("RunCopy", "Number of change")) };
    return QString::fromStdString(runCopyText(header, table_.filledTosses()));
}

void RunCopy::copy() const
{
    QGuiApplication::clipboard()->setText(text());
}

} // namespace morvane

/*
 * Hangs two shortcuts on the help window as its children, so they work while it is active and are
 * deleted with it.
 */
#include "help/HelpKeys.h"

#include "common/CopyNotice.h"
#include "help/HelpText.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QShortcut>
#include <QWidget>

namespace morvane {

void addHelpKeys(QWidget* helpWindow)
{
    auto* copy = new QShortcut(QKeySequence::Copy, helpWindow);
    copy->setObjectName(QStringLiteral("copyHelp"));
    QObject::connect(copy, &QShortcut::activated, helpWindow, [helpWindow] {
        // join() puts breaks only between lines; the added one ends the last line too, as
        // HelpCanvas::printedText() does.
        QGuiApplication::clipboard()->setText(helpLines().join(QLatin1Char('\n')) + u'\n');
        // A later copy reuses a notice found here instead of adding another.
        auto* notice = helpWindow->findChild<CopyNotice*>();
        if (!notice)
            notice = new CopyNotice(helpWindow);
        notice->showNotice(QCoreApplication::translate("Extras", "Copied the help text"));
    });
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), helpWindow);
    close->setObjectName(QStringLiteral("closeHelp"));
    QObject::connect(close, &QShortcut::activated, helpWindow, &QWidget::close);
}

} // namespace morvane

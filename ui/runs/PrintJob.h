#pragma once

#include <QString>
#include <functional>

class QPainter;
class QRectF;
class QWidget;

namespace morvane {

// Draws one page into `page`, in the printer's device pixels. It is called on a worker thread,
// so it reads nothing that may change meanwhile.
using PagePainter = std::function<void(QPainter& painter, const QRectF& page)>;

// What the program asks of the print module: the print dialog over `parent`, then the page,
// drawn away from the window, which answers meanwhile; `progressText` says so in the progress
// dialog that a long page brings, and that can cancel it.
struct PrintJob {
    QWidget* parent = nullptr;
    QString dialogTitle;
    QString documentName;
    PagePainter paint;
    QString progressText;
};

// The module's file name (without ".so") and its entry point, which returns false when the
// dialog or the progress was cancelled or the page could not be printed.
inline constexpr char printModuleName[] = "morvane_print";
inline constexpr char printFunctionName[] = "morvane_print";
using PrintFunction = bool (*)(const PrintJob& job);

} // namespace morvane

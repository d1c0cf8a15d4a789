#pragma once

#include <QString>
#include <functional>

class QPainter;
class QRectF;
class QWidget;

namespace morvane {

// Draws one page into `page`, in the printer's device pixels.
using PagePainter = std::function<void(QPainter& painter, const QRectF& page)>;

// What the program asks of the print module: the print dialog over `parent`, then the page.
struct PrintJob {
    QWidget* parent = nullptr;
    QString dialogTitle;
    QString documentName;
    PagePainter paint;
};

// The module's file name (without ".so") and its entry point, which returns false when the
// dialog was cancelled or the page could not be printed.
inline constexpr char printModuleName[] = "morvane_print";
inline constexpr char printFunctionName[] = "morvane_print";
using PrintFunction = bool (*)(const PrintJob& job);

} // namespace morvane

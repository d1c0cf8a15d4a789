// Qt's print support, in a module of its own that the program loads on the first Print: linked
// into the program, its libraries would be loaded and bound at every start.
#include "PrintModule.h"

#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace morvane {

bool printPage(QPrinter& printer, const PagePainter& paint)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    paint(painter, page.translated(-page.topLeft()));
    return painter.end();
}

} // namespace morvane

extern "C" Q_DECL_EXPORT bool morvane_print(const morvane::PrintJob& job)
{
    QPrinter printer(QPrinter::HighResolution);
    const bool letter = QLocale().measurementSystem() != QLocale::MetricSystem;
    printer.setPageSize(QPageSize(letter ? QPageSize::Letter : QPageSize::A4));
    printer.setDocName(job.documentName);
    QPrintDialog dialog(&printer, job.parent);
    dialog.setWindowTitle(job.dialogTitle);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return morvane::printPage(printer, job.paint);
}

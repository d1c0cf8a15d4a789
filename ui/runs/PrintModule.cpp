// Qt's print support, in a module of its own that the program loads on the first Print: linked
// into the program, its libraries would be loaded and bound at every start.
#include "runs/PrintModule.h"

#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace morvane {

QPageSize::PageSizeId paperFor(const QLocale& locale)
{
    return locale.measurementSystem() == QLocale::MetricSystem ? QPageSize::A4 : QPageSize::Letter;
}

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
    printer.setPageSize(QPageSize(morvane::paperFor(QLocale())));
    printer.setDocName(job.documentName);
    QPrintDialog dialog(&printer, job.parent);
    dialog.setWindowTitle(job.dialogTitle);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return morvane::printPage(printer, job.paint);
}

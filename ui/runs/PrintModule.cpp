// Qt's print support, in a module of its own that the program loads on the first Print: linked
// into the program, its libraries would be loaded and bound at every start.
#include "runs/PrintModule.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPicture>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QThread>
#include <atomic>
#include <memory>
#include <mutex>

namespace morvane {

namespace {

// The progress dialog waits this long: a page drawn sooner needs none.
constexpr int progressAfterMs = 300;

// The printable area, in device pixels from its own top left, where the painter's origin is
// while the printer does not draw on the full page.
QRectF pageOf(const QPrinter& printer)
{
    const QRect paint = printer.pageLayout().paintRectPixels(printer.resolution());
    return QRectF(QPointF(0, 0), QSizeF(paint.size()));
}

// The page's drawing kept to be sent to the printer once complete, measured as the printer is:
// the page draws the same into it, text and pictures at the printer's resolution.
class PagePicture : public QPicture {
public:
    explicit PagePicture(const QPaintDevice& printer)
        : width_(printer.width())
        , height_(printer.height())
        , widthMM_(printer.widthMM())
        , heightMM_(printer.heightMM())
        , dpiX_(printer.logicalDpiX())
        , dpiY_(printer.logicalDpiY())
        , physicalDpiX_(printer.physicalDpiX())
        , physicalDpiY_(printer.physicalDpiY())
    {
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return width_;
        case PdmHeight:
            return height_;
        case PdmWidthMM:
            return widthMM_;
        case PdmHeightMM:
            return heightMM_;
        case PdmDpiX:
            return dpiX_;
        case PdmDpiY:
            return dpiY_;
        case PdmPhysicalDpiX:
            return physicalDpiX_;
        case PdmPhysicalDpiY:
            return physicalDpiY_;
        default:
            return QPicture::metric(metric);
        }
    }

private:
    int width_, height_, widthMM_, heightMM_, dpiX_, dpiY_, physicalDpiX_, physicalDpiY_;
};

} // namespace

QPageSize::PageSizeId paperFor(const QLocale& locale)
{
    return locale.measurementSystem() == QLocale::MetricSystem ? QPageSize::A4 : QPageSize::Letter;
}

bool printPage(QPrinter& printer, const PagePainter& paint)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    paint(painter, pageOf(printer));
    return painter.end();
}

bool printPageAway(QPrinter& printer, const PrintJob& job)
{
    // Shared with the worker, which may outlive this call after a Cancel.
    struct Drawing {
        explicit Drawing(const QPaintDevice& printer)
            : picture(printer)
        {
        }
        std::mutex mutex;
        bool cancelled = false;
        bool sending = false; // the printer is the worker's until it is done
        bool printed = false;
        PagePicture picture;
    };
    const auto drawing = std::make_shared<Drawing>(printer);
    const QRectF page = pageOf(printer);
    // The page is drawn whole before the printer is begun: a Cancel until then leaves no page
    // and no file, and is answered at once, the drawing left to end on its own.
    QThread* worker = QThread::create([drawing, paint = job.paint, page, target = &printer] {
        QPainter painter;
        if (!painter.begin(&drawing->picture))
            return;
        paint(painter, page);
        painter.end();
        {
            const std::lock_guard lock(drawing->mutex);
            if (drawing->cancelled)
                return;
            drawing->sending = true;
        }
        QPainter out;
        if (!out.begin(target))
            return;
        // The replay scales the picture from the resolution a plain picture has.
        const QPicture plain;
        out.scale(qreal(plain.logicalDpiX()) / target->logicalDpiX(),
            qreal(plain.logicalDpiY()) / target->logicalDpiY());
        out.drawPicture(QPointF(0, 0), drawing->picture);
        drawing->printed = out.end();
    });
    QProgressDialog progress(
        job.progressText, QCoreApplication::translate("Runs", "Cancel"), 0, 0, job.parent);
    progress.setWindowTitle(job.dialogTitle);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(progressAfterMs);
    progress.setValue(0); // starts the wait for the dialog anew, at this minimum duration
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    QObject::connect(&progress, &QProgressDialog::canceled, &loop, [&] {
        const std::lock_guard lock(drawing->mutex);
        if (!drawing->sending) {
            drawing->cancelled = true;
            loop.quit();
        }
    });
    worker->start();
    loop.exec();
    const bool cancelled = [&drawing] {
        const std::lock_guard lock(drawing->mutex);
        return drawing->cancelled;
    }();
    if (cancelled) {
        // Gone once it ends, whether it has already or not (a second deleteLater does no harm).
        QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
        if (worker->isFinished())
            worker->deleteLater();
        return false;
    }
    worker->wait();
    delete worker;
    return drawing->printed;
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
    return morvane::printPageAway(printer, job);
}

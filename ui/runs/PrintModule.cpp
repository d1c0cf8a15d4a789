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
    const QRectF page = pageOf(printer);
    auto picture = std::make_unique<PagePicture>(printer);
    std::atomic<bool> cancelled { false };
    bool printed = false;
    // The page is drawn whole before the printer is begun: a Cancel until then leaves no page
    // and no file.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        QPainter drawing;
        if (!drawing.begin(picture.get()))
            return;
        job.paint(drawing, page);
        drawing.end();
        if (cancelled)
            return;
        QPainter out;
        if (!out.begin(&printer))
            return;
        const QPicture plain; // as the replay measures a picture
        out.scale(qreal(plain.logicalDpiX()) / printer.logicalDpiX(),
            qreal(plain.logicalDpiY()) / printer.logicalDpiY());
        out.drawPicture(QPointF(0, 0), *picture);
        printed = out.end();
    }));

    QProgressDialog progress(
        job.progressText, QCoreApplication::translate("Runs", "Cancel"), 0, 0, job.parent);
    progress.setObjectName(QStringLiteral("printProgress"));
    progress.setWindowTitle(job.dialogTitle);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(progressAfterMs);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    QObject::connect(&progress, &QProgressDialog::canceled, [&cancelled] { cancelled = true; });
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    worker->wait();
    return printed;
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

#pragma once

#include "runs/PrintJob.h"

#include <QPageSize>

class QLocale;
class QPrinter;

namespace morvane {

// The paper of the locale: Letter where it measures in inches, A4 elsewhere.
QPageSize::PageSizeId paperFor(const QLocale& locale);

// Prints one page on `printer` as it is set up, in the printable area that the printer's
// margins leave; false if it could not start.
bool printPage(QPrinter& printer, const PagePainter& paint);

// The same, the page drawn on a worker thread while this one answers the window: past a moment
// a progress dialog over `job.parent` says so, and its Cancel, heard until the page goes to the
// printer, prints nothing. False when cancelled or failed.
bool printPageAway(QPrinter& printer, const PrintJob& job);

} // namespace morvane

#pragma once

#include "runs/PrintJob.h"

#include <QPageSize>

class QLocale;
class QPrinter;

namespace morvane {

// The paper of the locale: Letter where it measures in inches, A4 elsewhere.
QPageSize::PageSizeId paperFor(const QLocale& locale);

// Prints one page on `printer` as it is set up; false if it could not start.
bool printPage(QPrinter& printer, const PagePainter& paint);

} // namespace morvane

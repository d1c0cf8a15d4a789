#pragma once

#include "PrintJob.h"

class QPrinter;

namespace morvane {

// Prints one page on `printer` as it is set up; false if it could not start.
bool printPage(QPrinter& printer, const PagePainter& paint);

} // namespace morvane

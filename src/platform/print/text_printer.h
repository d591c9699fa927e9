#pragma once
// The printer's text device: plain text printed line by line on a spooler printer, in a
// fixed-pitch font, page after page (the way a program prints text on the current
// printer without a report). Runs on any thread of an application with a GUI.

#include <QString>
#include <stdexcept>

namespace korva::print {

class TextPrinter {
public:
    /// Prints `text` (lines separated by CR LF, LF or CR) on `printer` (empty: the
    /// spooler's default destination). Throws std::runtime_error when the printer
    /// cannot be opened or the job cannot be finished.
    static void print(const QString &text, const QString &printer);
};

}  // namespace korva::print

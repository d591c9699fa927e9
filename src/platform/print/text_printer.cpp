/*
 * Prints plain text on a spooler printer. It opens a high-resolution native QPrinter, naming the
 * destination when one is given, then draws each line at the left edge in a 10 pt monospaced font
 * and moves down by the line spacing. A new page starts when a line's descent would pass the
 * bottom of the viewport, and lines are not wrapped. An invalid printer, a painter that will not
 * begin, a refused page or a job that will not end each throws std::runtime_error.
 */
#include "platform/print/text_printer.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>

namespace korva::print {

void TextPrinter::print(const QString &text, const QString &printer)
{
    QPrinter device(QPrinter::HighResolution);
    device.setOutputFormat(QPrinter::NativeFormat);
    if (!printer.isEmpty())
        device.setPrinterName(printer);
    device.setDocName(QStringLiteral("Texto"));
    if (!device.isValid())
        throw std::runtime_error("printer not available: " + printer.toStdString());

    QPainter painter;
    if (!painter.begin(&device))
        throw std::runtime_error("printer cannot be opened: " + printer.toStdString());
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(10);
    painter.setFont(font);
    // Metrics taken on the device are in printer pixels, the same units the painter draws in.
    const QFontMetrics metrics(font, &device);
    const QRect page = painter.viewport();
    // y is a baseline, so the first line's ascent sits against the top of the page.
    int y = metrics.ascent();
    // CR LF comes first in the alternation so that it counts as one break rather than two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    for (const QString &line : text.split(lineBreak)) {
        if (y + metrics.descent() > page.height()) {
            if (!device.newPage())
                throw std::runtime_error("printer refused a new page");
            y = metrics.ascent();
        }
        painter.drawText(0, y, line);
        y += metrics.lineSpacing();
    }
    if (!painter.end())
        throw std::runtime_error("printer job could not be finished");
}

}  // namespace korva::print

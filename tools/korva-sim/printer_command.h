#pragma once
// korva-sim printer: a raw label printer on a TCP port (see PrinterSink).

#include <QStringList>

namespace korva::sim {

int printerCommand(const QStringList &arguments);

}  // namespace korva::sim

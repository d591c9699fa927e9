#pragma once
#include <QStringList>

namespace korva::sim {
/// korva-sim serial: the barcode reader and the scale on pseudo-terminals
/// (SerialLineSimulator) on the command line.
int serialCommand(const QStringList &arguments);
}

#pragma once
#include <QStringList>

namespace korva::sim {
/// korva-sim opc: the PLC with the DSR/DTR handshake (PlcSimulator) on the command line.
int opcCommand(const QStringList &arguments);
}

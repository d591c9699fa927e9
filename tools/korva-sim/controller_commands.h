#pragma once
#include <QStringList>

namespace korva::sim {
/// korva-sim torfresma and korva-sim wr: the controllers that connect to the station's
/// server (ControllerClientSimulator) on the command line.
int torfresmaCommand(const QStringList &arguments);
int wrCommand(const QStringList &arguments);
}

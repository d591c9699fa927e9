#pragma once
#include <QStringList>

namespace korva::sim {
/// korva-sim aplipack: the Aplipack controller (AplipackSimulator) on the command line.
int aplipackCommand(const QStringList &arguments);
}

#pragma once
// Port names as the plant configures them ("COM3", "LPT1") and the Linux devices behind
// them. A mapping file, an INI file with a [ports] section of NAME=device lines, says where
// each port is on this machine:
//
//   [ports]
//   COM3=/dev/ttyUSB0
//   COM4=/dev/ttyACM0
//
// A name the file does not list falls back to the usual device (COMn -> /dev/ttyS(n-1),
// LPTn -> /dev/lp(n-1)); a name that is already a path is used as is.

#include <QString>

namespace korva::io {

class PortNameMapping {
public:
    /// The device path of a port name; empty for an empty name.
    static QString devicePath(const QString &portName);

    /// The mapping file in use: the one set here, else $KORVA_PORT_MAP, else the first
    /// "korva/ports.ini" of the user's and the system's configuration folders (may not exist).
    static QString mappingFile();
    /// Puts a mapping file in place for the whole process; an empty path restores the default.
    static void setMappingFile(const QString &path);
};

}  // namespace korva::io

#pragma once
// 8-bit text as the plant's devices and files speak it: Windows-1252, explicitly, whatever
// the locale of the machine.

#include <QByteArray>
#include <QString>

namespace korva {

/// Bytes in Windows-1252 as text (the five unassigned codes map to the same code point).
QString fromAnsi(const QByteArray &bytes);
/// Text as Windows-1252 bytes; a character the code page lacks becomes '?'.
QByteArray toAnsi(const QString &text);

}  // namespace korva

#pragma once
// A number written through a display mask, as box numbers are: '0' a digit always shown,
// '#' a digit shown when there is one, '.' the decimal separator and ',' thousands
// grouping (both as the format settings in force write them), text in single or double
// quotes and any other character copied as is. Up to three sections separated by ';' are
// for positive, negative (written without its sign) and zero values. The integer part is
// never cut: digits beyond the mask go in front ("000" writes 1234 as 1234).

#include <QString>

namespace korva::labels {

QString formatWithMask(double value, const QString &mask);

}  // namespace korva::labels

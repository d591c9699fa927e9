#pragma once
// The pictures of the preview window's buttons, drawn here with QPainter so that every
// button of the tool bar has the same flat look on every platform and style: the four
// page moves, print and exit.

#include <QIcon>

namespace korva {

enum class PreviewIcon { FirstPage, PreviousPage, NextPage, LastPage, Print, Exit };

QIcon previewIcon(PreviewIcon kind);

}  // namespace korva

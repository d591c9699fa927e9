#pragma once
// Entries of a window's translation table that are not a property of one control: the
// title of the tab that holds a page, and the title of a grid's column by its position
// (a grid may show one field in more than one column).

#include "platform/ui/translation_dispatcher.h"

#include <QString>

namespace korva::window_texts {

/// The title of the tab that holds the page named `page`.
void addTabTitle(ui::TranslationTable &table, const QString &page, const QString &portuguese, const QString &spanish,
                 const QString &english);
/// The title of the column at `column` of the grid named `grid`.
void addColumnTitle(ui::TranslationTable &table, const QString &grid, int column, const QString &portuguese,
                    const QString &spanish, const QString &english);

}  // namespace korva::window_texts

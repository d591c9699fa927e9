#pragma once
// Entries of a window's translation table. A window's texts are written once as constant
// records (UTF-8, in the three languages) and added to its table by their kind: a property
// of a control, the title of the tab that holds a page, the title of a grid's column (by
// its position, or of every column that shows a field: a grid may show one field in more
// than one column), or a message the window shows.

#include "platform/ui/translation_dispatcher.h"

#include <QString>
#include <span>

namespace korva::window_texts {

/// What a record names.
enum class Kind {
    Property,     ///< the property `property` of the control `name` (an empty name is the window)
    Tab,          ///< the title of the tab that holds the page `name`
    Column,       ///< the title of the column of the grid `name` at the position written in `property`
    FieldColumn,  ///< the title of every column of the grid `name` that shows the field `property`
    Message,      ///< the message with the id `name`
};

/// One text of a window in the three languages.
struct Text {
    Kind kind;
    const char *name;
    const char *property;
    const char *portuguese;
    const char *spanish;
    const char *english;
};

/// Adds every record of `texts` to `table`, in order, each as its kind says.
void addTexts(ui::TranslationTable &table, std::span<const Text> texts);

}  // namespace korva::window_texts

#pragma once
// The captions and messages of the editors of a line's processes, work stations, inputs
// accounting and indicators in the three languages (Portuguese, Spanish, English), by the
// editor's window name. The editors build their controls without text and take every
// caption from their table when they register it, so each text is written once.

#include "platform/ui/translation_dispatcher.h"

#include <QString>

class QLabel;
class QWidget;

namespace korva::processes_texts {

/// The translation table of an editor (its window's object name): the framework detail
/// window's texts and the editor's own captions, column titles and messages.
const ui::TranslationTable &table(const QString &window);

/// A caption of a field, named so that the table gives its text.
QLabel *caption(const QString &objectName, QWidget *buddy, QWidget *parent);

}  // namespace korva::processes_texts

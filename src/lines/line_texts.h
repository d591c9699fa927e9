#pragma once
// The captions of the line registry's windows in the three languages (Portuguese, Spanish,
// English), by object name and property. The windows are built with the Portuguese text of
// this table and translated from it, so each caption is written once.

#include "platform/ui/translation_dispatcher.h"

#include <QString>

namespace korva::line_texts {

/// The Portuguese caption of an object (its "text" or "title"); the object name itself
/// when the table has none, so that a missing caption shows up.
QString pt(const QString &objectName);
/// The translation table of the detail window (captions, titles, tab and column titles).
const ui::TranslationTable &detailTable();
/// The translation table of the list window.
const ui::TranslationTable &listTable();

}  // namespace korva::line_texts

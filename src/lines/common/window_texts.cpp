/*
 * Turns constant UTF-8 text records into translation-table entries. Property and Message records
 * go straight to the table. Tab, Column and FieldColumn records become custom entries, each with a
 * key and a function that looks up its target by object name in the window when the text is
 * applied. If the target is not found, that text is silently skipped.
 */
#include "lines/common/window_texts.h"

#include "platform/ui/dataset_grid.h"

#include <QTabWidget>
#include <QWidget>

namespace korva::window_texts {

namespace {

void addTabTitle(ui::TranslationTable &table, const QString &page, const QString &portuguese, const QString &spanish,
                 const QString &english)
{
    // Key "tab.<page>". A page is not a direct child of its QTabWidget, so the parents are walked
    // up to the first tab widget, whose tab holding the page gets the text.
    table.addCustom(QStringLiteral("tab.") + page, portuguese, spanish, english, [page](QWidget *window, const QString &text) {
        auto *widget = window->findChild<QWidget *>(page);
        for (QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
            if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
                tabs->setTabText(tabs->indexOf(widget), text);
                return;
            }
        }
    });
}

void addColumnTitle(ui::TranslationTable &table, const QString &grid, int column, const QString &portuguese,
                    const QString &spanish, const QString &english)
{
    // Key "<grid>.<column>", e.g. "GridX.3"; a missing grid or a column past the grid's last is
    // ignored.
    table.addCustom(grid + QLatin1Char('.') + QString::number(column), portuguese, spanish, english,
                    [grid, column](QWidget *window, const QString &text) {
                        if (auto *g = window->findChild<ui::DatasetGrid *>(grid); g && column < g->columns().size())
                            g->setColumnTitle(column, text);
                    });
}

void addFieldColumnTitle(ui::TranslationTable &table, const QString &grid, const QString &field, const QString &portuguese,
                         const QString &spanish, const QString &english)
{
    // Key "<grid>.<field>"; every column showing the field is retitled, and none is retitled if no
    // column shows it.
    table.addCustom(grid + QLatin1Char('.') + field, portuguese, spanish, english,
                    [grid, field](QWidget *window, const QString &text) {
                        auto *g = window->findChild<ui::DatasetGrid *>(grid);
                        if (!g)
                            return;
                        const auto columns = g->columns();
                        for (int i = 0; i < columns.size(); ++i) {
                            if (columns[i].fieldName == field)
                                g->setColumnTitle(i, text);
                        }
                    });
}

}  // namespace

void addTexts(ui::TranslationTable &table, std::span<const Text> texts)
{
    for (const Text &e : texts) {
        // Each record's strings are decoded from UTF-8 here, once per addTexts call.
        const QString name = QString::fromUtf8(e.name);
        const QString portuguese = QString::fromUtf8(e.portuguese);
        const QString spanish = QString::fromUtf8(e.spanish);
        const QString english = QString::fromUtf8(e.english);
        switch (e.kind) {
        case Kind::Property: table.add(name, e.property, portuguese, spanish, english); break;
        case Kind::Tab: addTabTitle(table, name, portuguese, spanish, english); break;
        // property holds the position as text: "2" gives column 2, and text that is no number
        // gives 0.
        case Kind::Column: addColumnTitle(table, name, QByteArray(e.property).toInt(), portuguese, spanish, english); break;
        case Kind::FieldColumn:
            addFieldColumnTitle(table, name, QString::fromUtf8(e.property), portuguese, spanish, english);
            break;
        case Kind::Message: table.addString(name, portuguese, spanish, english); break;
        }
    }
}

}  // namespace korva::window_texts

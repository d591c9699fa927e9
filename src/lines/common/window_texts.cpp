#include "lines/common/window_texts.h"

#include "platform/ui/dataset_grid.h"

#include <QTabWidget>
#include <QWidget>

namespace korva::window_texts {

void addTabTitle(ui::TranslationTable &table, const QString &page, const QString &portuguese, const QString &spanish,
                 const QString &english)
{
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
    table.addCustom(grid + QLatin1Char('.') + QString::number(column), portuguese, spanish, english,
                    [grid, column](QWidget *window, const QString &text) {
                        if (auto *g = window->findChild<ui::DatasetGrid *>(grid); g && column < g->columns().size())
                            g->setColumnTitle(column, text);
                    });
}

}  // namespace korva::window_texts

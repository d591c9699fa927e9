// HabilitaEdicao over every kind of control, nested containers included.
#include "platform/db/database.h"
#include "platform/ui/data_source.h"
#include "platform/ui/dataset_grid.h"
#include "platform/ui/date_edit.h"
#include "platform/ui/habilita_edicao.h"
#include "platform/ui/line_edit_binding.h"
#include "platform/ui/lookup_combo_binding.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/speed_button.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace korva;

// Builds one container holding each kind of control the helper treats differently, some nested in
// a group box or a tab page, so a single call on the container shows that the helper reaches every
// level.
TEST(HabilitaEdicao, EditsTurnReadOnlyButtonsAndChoicesTurnOffDepthFirst)
{
    // A one-row query over an in-memory connection gives the bound edit and the lookup combo a
    // real data source, so bound controls are covered alongside plain ones.
    db::Database data(QStringLiteral("Data_Base"));
    data.bind(db::Connection::open(QStringLiteral(":memory:")));
    db::Query list;
    list.sql() = QStringList{QStringLiteral("select 1 codigo, 'Matriz' nome")};
    list.open();
    ui::DataSource source(&list);

    QWidget container;
    auto *plainEdit = new QLineEdit(&container);
    auto *boundEdit = new QLineEdit(&container);
    new ui::LineEditBinding(boundEdit, &source, QStringLiteral("NOME"));
    auto *memo = new QPlainTextEdit(&container);
    auto *push = new QPushButton(&container);
    auto *speed = new ui::SpeedButton(&container);
    auto *check = new QCheckBox(&container);
    auto *radios = new ui::RadioGroup(QString(), {QStringLiteral("A"), QStringLiteral("B")}, &container);
    auto *date = new ui::DateEdit(&container);
    auto *lookup = new QComboBox(&container);
    new ui::LookupComboBinding(lookup, &source, QStringLiteral("CODIGO"), &list, QStringLiteral("CODIGO"), QStringLiteral("NOME"));
    auto *plainCombo = new QComboBox(&container);
    auto *grid = new ui::DatasetGrid(&container);
    auto *spin = new QSpinBox(&container);
    auto *label = new QLabel(&container);
    auto *group = new QGroupBox(&container);
    auto *nestedEdit = new QLineEdit(group);
    auto *nestedCheck = new QCheckBox(group);
    auto *tabs = new QTabWidget(&container);
    // The page has no parent until addTab places it inside the tab widget, so pageEdit can only be
    // reached through the tab widget's own children.
    auto *page = new QWidget;
    auto *pageEdit = new QLineEdit(page);
    tabs->addTab(page, QStringLiteral("Geral"));

    // With false, line edits must turn read-only but stay enabled, while the memo, the buttons,
    // the choices, the date, the lookup combo and the grid are disabled; the plain combo, spin
    // box, label and containers keep their state.
    ui::HabilitaEdicao(&container, false);
    for (QLineEdit *e : {plainEdit, boundEdit, nestedEdit, pageEdit}) {
        EXPECT_TRUE(e->isReadOnly());
        EXPECT_TRUE(e->isEnabled());
    }
    // The group's first radio button is checked on its own as well as the group, so a disabled
    // group with an enabled button inside it would fail.
    for (QWidget *w : std::initializer_list<QWidget *>{memo, push, speed, check, radios, radios->button(0), date, lookup, grid,
                                                       nestedCheck})
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    for (QWidget *w : std::initializer_list<QWidget *>{plainCombo, spin, label, group, tabs})
        EXPECT_TRUE(w->isEnabled()) << w->metaObject()->className();

    // Passing true must undo both effects: line edits become writable again and every control that
    // was disabled is enabled.
    ui::HabilitaEdicao(&container, true);
    for (QLineEdit *e : {plainEdit, boundEdit, nestedEdit, pageEdit})
        EXPECT_FALSE(e->isReadOnly());
    for (QWidget *w : std::initializer_list<QWidget *>{memo, push, speed, check, radios, date, lookup, grid, nestedCheck})
        EXPECT_TRUE(w->isEnabled()) << w->metaObject()->className();
}

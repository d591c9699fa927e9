/*
 * HabilitaEdicao walks the direct children of a container, descending into plain panels, frames,
 * group boxes, tab and stacked widgets and scroll areas that have children of their own, and
 * changes only the control kinds the helpers below pick out.
 */
#include "platform/ui/habilita_edicao.h"

#include "platform/ui/dataset_grid.h"
#include "platform/ui/field_binding.h"
#include "platform/ui/lookup_combo_binding.h"
#include "platform/ui/radio_group.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

namespace korva::ui {

namespace {

// Panels, group boxes, pages and scroll areas hold controls; controls built of parts
// (a date editor's text, a combo box's list) are not containers.
bool isContainer(const QWidget *w)
{
    // The exact meta-object test matches plain QWidget and QFrame only, so subclasses such as
    // QLabel (a QFrame) are not treated as containers.
    const QMetaObject *type = w->metaObject();
    return type == &QWidget::staticMetaObject || type == &QFrame::staticMetaObject || qobject_cast<const QGroupBox *>(w)
           || qobject_cast<const QTabWidget *>(w) || qobject_cast<const QStackedWidget *>(w)
           || qobject_cast<const QScrollArea *>(w);
}

bool isLookupCombo(QWidget *w)
{
    // FieldBinding::of gives nullptr for an unbound combo box, and such a combo is left unchanged.
    return qobject_cast<QComboBox *>(w) && dynamic_cast<LookupComboBinding *>(FieldBinding::of(w));
}

bool takesEnabled(QWidget *w)
{
    return qobject_cast<QAbstractButton *>(w) || qobject_cast<RadioGroup *>(w) || qobject_cast<QDateTimeEdit *>(w)
           || isLookupCombo(w) || qobject_cast<DatasetGrid *>(w);
}

}  // namespace

void HabilitaEdicao(QWidget *container, bool enable)
{
    const auto controls = container->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *control : controls) {
        // A child window and all its controls are skipped.
        if (control->isWindow())
            continue;
        if (isContainer(control) && !control->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).isEmpty())
            HabilitaEdicao(control, enable);
        // A date editor is not a QLineEdit, so it reaches takesEnabled and is disabled as a whole;
        // its inner edit is never visited.
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            edit->setReadOnly(!enable);
        else if (qobject_cast<QPlainTextEdit *>(control) || qobject_cast<QTextEdit *>(control))
            control->setEnabled(enable);
        else if (takesEnabled(control))
            control->setEnabled(enable);
    }
}

}  // namespace korva::ui

#pragma once
// A looked-up field of a child record's editor: an edit on the column the user types (a
// code, an account number), a lookup button, and the looked-up name beside them. The
// button, and F3 in the edit while the button is enabled, opens the lookup dialog with
// result column 1; a value chosen (not Null) goes to the chosen handler. The button takes
// no focus.
//
//   processo = new LookupField(QStringLiteral("Processo"), DS_MainTable, QStringLiteral("ID_PROCESSO"),
//                              QStringLiteral("DESCRICAO_PROCESSO"), this);
//   processo->setLookup([] { return sqlProcessos(); }, 2, 3, [this](const db::Value &v) { ... });
//   processo->binding()->setExitHandler([this] { ProcessoExit(); });

#include "platform/db/value.h"

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;

namespace korva {

namespace ui {
class DataSource;
class LineEditBinding;
class SpeedButton;
}  // namespace ui

class LookupField : public QWidget {
    Q_OBJECT
public:
    using SqlText = std::function<QString()>;
    using Chosen = std::function<void(const db::Value &value)>;

    /// `name` makes the object names DBEdit<name>, B_Pesquisa<name> and DBText<name>;
    /// without a name column there is no name label.
    LookupField(const QString &name, ui::DataSource *source, const QString &typedColumn, const QString &nameColumn,
                QWidget *parent);

    QLineEdit *edit() const { return edit_; }
    ui::SpeedButton *button() const { return button_; }
    QLabel *nameLabel() const { return name_; }
    ui::LineEditBinding *binding() const { return binding_; }

    /// The lookup: its query (built when it opens; an empty one opens nothing), default
    /// search column and operator, and what a chosen value does.
    void setLookup(SqlText sql, int defaultField, int defaultOperator, Chosen chosen);
    /// Whether the button focuses the edit before the dialog opens.
    void setFocusesEdit(bool on) { focusesEdit_ = on; }
    /// Opens the lookup dialog (what the button does).
    void pesquisa();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *edit_;
    ui::SpeedButton *button_;
    QLabel *name_ = nullptr;
    ui::LineEditBinding *binding_;
    SqlText sql_;
    int defaultField_ = 2;
    int defaultOperator_ = 1;
    Chosen chosen_;
    bool focusesEdit_ = true;
};

}  // namespace korva

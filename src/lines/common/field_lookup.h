#pragma once
// One looked-up field of the line record, as the line's windows show it: an edit on the
// column the user types (a key, an account number, a lot number), a lookup button that
// opens the lookup dialog, and the looked-up description beside them.
//
//   warehouse = new FieldLookup(QStringLiteral("Almoxarifado"), DS_MainTable, QStringLiteral("CODIGO_ALMOXARIFADO_PRODUCAO"),
//                               QStringLiteral("NOME_ALMOXARIFADO_PRODUCAO"), page);
//   warehouse->setLookup([this] { return warehouseSql(); }, 2, 1, [this](const db::Value &code) { ... });
//   warehouse->setExitCheck([this] { ... });  // throws Abort to keep the focus in the edit
//
// The button (and F3 in the edit while the button is enabled) focuses the edit and opens
// the dialog with result column 1; a value chosen (not Null) goes to the chosen handler.
// The line's detail window and the editors of the line's child rows use it alike.

#include "platform/db/query.h"

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;

namespace korva {

namespace ui {
class DataSource;
class LineEditBinding;
class SpeedButton;
class TextBinding;
}  // namespace ui

class FieldLookup : public QWidget {
    Q_OBJECT
public:
    using SqlText = std::function<QString()>;
    using Chosen = std::function<void(const db::Value &value)>;

    /// `name` makes the object names: DBEdit<name>, B_Pesquisa<name>, DBText<name>. Without
    /// a description column there is no description label.
    FieldLookup(const QString &name, ui::DataSource *source, const QString &typedColumn, const QString &descriptionColumn,
                QWidget *parent);

    QLineEdit *edit() const { return edit_; }
    ui::SpeedButton *button() const { return button_; }
    QLabel *description() const { return description_; }
    ui::LineEditBinding *binding() const { return binding_; }

    /// The lookup: its query (built when the button is clicked; an empty one opens nothing),
    /// default search column and operator, and what a chosen value does.
    void setLookup(SqlText sql, int defaultField, int defaultOperator, Chosen chosen);
    /// Whether the button focuses the edit before the dialog opens (it does unless told).
    void setFocusesEdit(bool on) { focusesEdit_ = on; }
    /// The exit check, run when the edit is left and by the chosen handler's caller.
    void setExitCheck(std::function<void()> check);
    /// Runs the exit check now.
    void check();

    /// Enables or disables edit and button; a disabled edit shows the disabled colour.
    void setActive(bool active);
    /// Edit editable or read only (button-face colour), button enabled or not.
    void setEditable(bool editable);
    /// The width of the edit in characters.
    void setEditChars(int chars);

    /// Opens the lookup dialog (what the button does).
    void pesquisa();

    /// The dataset behind the edit.
    db::Query *dataset() const;
    /// Writes a column of the record, putting it into edit state first when it browses;
    /// a value equal to the column's leaves the record alone.
    static void store(db::Query &record, const QString &column, const db::Value &value);
    /// Whether a key is "0 or empty".
    static bool isEmptyKey(const db::Value &key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *edit_;
    ui::SpeedButton *button_;
    QLabel *description_ = nullptr;
    ui::LineEditBinding *binding_;
    SqlText sql_;
    int defaultField_ = 2;
    int defaultOperator_ = 1;
    Chosen chosen_;
    std::function<void()> check_;
    bool focusesEdit_ = true;
};

}  // namespace korva

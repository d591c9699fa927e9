/*
 * A modal detail form that edits a caller's query on its current record. NovoRegistro and
 * AlteraRegistro read the user's permissions and bind the query. They put it into insert or edit,
 * show the form modally and cancel whatever is still unposted once it closes. Every save and
 * delete goes through inTransaction: apply the cached updates, call OnCommit, commit, then
 * commitUpdates. A user without update permission gets a read-only view on the next activation.
 * applyReadOnlyView disables buttons, menu items and grids and records their states in
 * SavedObjects, whose entry 0 holds OnShow, so that undoReadOnlyView can put them back.
 */
#include "framework/C_DetailGrid5.h"

#include "framework/tool_bar_strip.h"
#include "framework/user_permissions.h"
#include "host/database_helpers.h"
#include "platform/db/database.h"
#include "platform/ui/data_source.h"
#include "platform/ui/dataset_grid.h"
#include "platform/ui/field_binding.h"
#include "platform/ui/message_dialog.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/speed_button.h"

#include <QKeyEvent>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace korva {

namespace {

// Edit and Insert are the states with an unposted record.
bool editing(const db::Query &q)
{
    return q.state() == db::DatasetState::Edit || q.state() == db::DatasetState::Insert;
}

// The exact meta-object is compared, so subclasses of the button, action and grid types are not
// matched.
bool isExactly(const QObject *o, const QMetaObject &type)
{
    return o->metaObject() == &type;
}

}  // namespace

const ui::TranslationTable &TF_DetailGrid5::translations()
{
    // Built once, on the first call; keys that name objects set their "text" property, and IDS_
    // keys are strings fetched through translated(), in the order Portuguese, Spanish, English.
    static const ui::TranslationTable table = [] {
        ui::TranslationTable t;
        t.add(QStringLiteral("B_Novo"), "text", QStringLiteral("&Novo"), QStringLiteral("&Nuevo"), QStringLiteral("&New"));
        t.add(QStringLiteral("B_Sair"), "text", QStringLiteral("&Sair"), QStringLiteral("&Salir"), QStringLiteral("E&xit"));
        t.add(QStringLiteral("Adiciona1"), "text", QStringLiteral("&Adiciona"), QStringLiteral("&Añade"), QStringLiteral("&Adds"));
        t.add(QStringLiteral("Exclui1"), "text", QStringLiteral("&Exclui"), QStringLiteral("&Borra"), QStringLiteral("&Delete"));
        t.addString(QStringLiteral("IDS_0"), QStringLiteral("Deseja excluir registro?"),
                    QStringLiteral("Desea borrar el registro?"), QStringLiteral("Do you delete record?"));
        t.addString(QStringLiteral("IDS_1"), QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                    QStringLiteral("Desea gravar el registro?"), QStringLiteral("Do you save record?"));
        return t;
    }();
    return table;
}

TF_DetailGrid5::TF_DetailGrid5(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("F_DetailGrid5"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setBorderStyle(BorderStyle::Single);
    setKeyPreview(true);

    // The data source starts without a dataset; readPermissions and ExcluiRegistro bind the
    // caller's query to it.
    DS_MainTable = new ui::DataSource(nullptr, this);
    DS_MainTable->setObjectName(QStringLiteral("DS_MainTable"));
    // Toolbar and menus come before the layout and the connections that use their members, and
    // before registerTranslations, which finds them by object name.
    buildToolBar();
    buildMenus();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    registerTranslations(translations());

    // An empty default lets inTransaction call OnCommit without a null check.
    OnCommit = [](bool) {};
    onClicked(B_Novo, &TF_DetailGrid5::B_NovoClick);
    onClicked(B_Grava, &TF_DetailGrid5::B_GravaClick);
    onClicked(B_Sair, &TF_DetailGrid5::B_SairClick);
    // The menu items click the buttons, so a shortcut and a button run the same handler; Escape on
    // Sair1 thus closes the form.
    connect(Novo1, &QAction::triggered, B_Novo, &QAbstractButton::click);
    connect(Grava1, &QAction::triggered, B_Grava, &QAbstractButton::click);
    connect(Sair1, &QAction::triggered, B_Sair, &QAbstractButton::click);
}

void TF_DetailGrid5::buildToolBar()
{
    Panel_ToolBar = new ToolBarStrip(this);
    Panel_TopToolBar = Panel_ToolBar->topStrip();
    ToolBar1 = Panel_ToolBar->toolBar();
    Bevel_Panel = Panel_ToolBar->bevel();
    B_Novo = Panel_ToolBar->addButton(QStringLiteral("B_Novo"), QStringLiteral("&Novo"),
                                      QStringLiteral("Gravar e inserir um registro"));
    B_Grava = Panel_ToolBar->addButton(QStringLiteral("B_Grava"), QStringLiteral("&Grava"), QStringLiteral("Gravar e fechar a tela"));
    Panel_ToolBar->addSeparator();
    B_Sair = Panel_ToolBar->addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"));
}

void TF_DetailGrid5::buildMenus()
{
    PopupMenu1 = new ui::PopupMenu(QStringLiteral("PopupMenu1"), this);
    Novo1 = PopupMenu1->addItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert));
    Grava1 = PopupMenu1->addItem(QStringLiteral("Grava1"), QStringLiteral("&Grava"), QKeySequence(Qt::CTRL | Qt::Key_S));
    PopupMenu1->addSeparator();
    Sair1 = PopupMenu1->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape));
    PopupMenu1->attachToWindow(this);

    PopupMenu2 = new ui::PopupMenu(QStringLiteral("PopupMenu2"), this);
    Adiciona1 = PopupMenu2->addItem(QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"), QKeySequence(Qt::Key_Insert));
    Modifica1 = PopupMenu2->addItem(QStringLiteral("Modifica1"), QStringLiteral("&Modifica"),
                                    {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Exclui1 = PopupMenu2->addItem(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
}

db::Connection &TF_DetailGrid5::connection()
{
    return db::Database::byAlias(MainTable->databaseName()).connection();
}

// The query is bound here as well, and the permissions are read anew on each call.
void TF_DetailGrid5::readPermissions(db::Query &query)
{
    MainTable = &query;
    DS_MainTable->setDataset(&query);
    const UserPermissions permissions = UserPermissions::read();
    NO_Insert = permissions.noInsert;
    NO_Update = permissions.noUpdate;
    NO_Delete = permissions.noDelete;
}

void TF_DetailGrid5::NovoRegistro(db::Query &query)
{
    readPermissions(query);
    // A read-only view left by an earlier AlteraRegistro is undone; with the count set to 0 and
    // SaveObjectsNow false, no new one is applied.
    undoReadOnlyView();
    SavedObjectsCount = 0;
    SaveObjectsNow = false;
    allowInsert();
    Novo();
    ShowModal();
    // ShowModal blocks until the form closes; a record left in insert or edit is then discarded.
    cancelPendingRecord();
}

void TF_DetailGrid5::AlteraRegistro(db::Query &query)
{
    readPermissions(query);
    // applyReadOnlyView cleared OnShow into entry 0; it is taken back from there unless a new one
    // has been set.
    if (!OnShow && SavedObjectsCount > 0)
        OnShow = SavedObjects[0].OnShow;
    // The read-only view is applied only on the next FormActivate.
    SaveObjectsNow = NO_Update;
    allowInsert();
    Altera();
    ShowModal();
    cancelPendingRecord();
}

// "&Novo" saves and starts another record: only for users who may insert.
void TF_DetailGrid5::allowInsert()
{
    B_Novo->setEnabled(!NO_Insert);
    Novo1->setEnabled(!NO_Insert);
}

void TF_DetailGrid5::cancelPendingRecord()
{
    if (MainTable && editing(*MainTable))
        MainTable->cancel();
}

void TF_DetailGrid5::undoReadOnlyView()
{
    // Entry 0 carries only OnShow; an entry whose SavedObject tests false is skipped, and
    // SavedObjectsCount is left as it is.
    for (int i = 0; i < SavedObjectsCount; ++i) {
        const TSavedObject &entry = SavedObjects[size_t(i)];
        if (i == 0) {
            if (entry.OnShow)
                OnShow = entry.OnShow;
            continue;
        }
        if (!entry.SavedObject)
            continue;
        if (entry.SavedClass == QLatin1String("TSpeedButton"))
            static_cast<ui::SpeedButton *>(entry.SavedObject.data())->setEnabled(entry.Enabled);
        else if (entry.SavedClass == QLatin1String("TMenuItem"))
            static_cast<QAction *>(entry.SavedObject.data())->setEnabled(entry.Enabled);
        else if (entry.SavedClass == QLatin1String("TDBGrid"))
            static_cast<ui::DatasetGrid *>(entry.SavedObject.data())->setReadOnly(entry.ReadOnly);
    }
}

void TF_DetailGrid5::applyReadOnlyView()
{
    raise();
    activateWindow();
    // A view still in place is undone first, so that the states kept are the real ones.
    if (SavedObjectsCount > 1)
        undoReadOnlyView();
    // Entry 0 takes OnShow and clears it, so B_NovoClick runs no OnShow while the view is
    // read-only.
    SavedObjects.assign(1, TSavedObject{});
    SavedObjects[0].OnShow = std::exchange(OnShow, nullptr);
    // B_Sair and Sair1 are left enabled so the form can still be closed; separators and actions
    // outside a PopupMenu are not touched.
    for (QObject *component : findChildren<QObject *>()) {
        TSavedObject entry;
        entry.SavedObject = component;
        if (isExactly(component, ui::SpeedButton::staticMetaObject) && component != B_Sair) {
            auto *button = static_cast<ui::SpeedButton *>(component);
            entry.SavedClass = QStringLiteral("TSpeedButton");
            entry.Enabled = button->isEnabled();
            button->setEnabled(false);
        } else if (isExactly(component, QAction::staticMetaObject) && qobject_cast<ui::PopupMenu *>(component->parent())
                   && !static_cast<QAction *>(component)->isSeparator() && component != Sair1) {
            auto *item = static_cast<QAction *>(component);
            entry.SavedClass = QStringLiteral("TMenuItem");
            entry.Enabled = item->isEnabled();
            item->setEnabled(false);
        } else if (isExactly(component, ui::DatasetGrid::staticMetaObject)) {
            auto *grid = static_cast<ui::DatasetGrid *>(component);
            entry.SavedClass = QStringLiteral("TDBGrid");
            entry.ReadOnly = grid->readOnly();
            grid->setReadOnly(true);
        } else {
            continue;
        }
        SavedObjects.push_back(entry);
    }
    // The count includes entry 0; clearing SaveObjectsNow keeps later activations from applying
    // the view again.
    SavedObjectsCount = int(SavedObjects.size());
    SaveObjectsNow = false;
}

void TF_DetailGrid5::FormActivate()
{
    if (SaveObjectsNow)
        applyReadOnlyView();
}

void TF_DetailGrid5::FormShow()
{
    // The first field gets focus only when it can take it; otherwise the default focus stays.
    if (FirstTabField && FirstTabField->isVisible() && FirstTabField->isEnabled()
        && FirstTabField->focusPolicy() != Qt::NoFocus)
        FirstTabField->setFocus(Qt::OtherFocusReason);
}

void TF_DetailGrid5::Novo()
{
    MainTable->insert();
}

void TF_DetailGrid5::Altera()
{
    MainTable->edit();
}

void TF_DetailGrid5::Cancela()
{
    MainTable->cancelUpdates();
}

void TF_DetailGrid5::Grava()
{
    // checkBrowseMode posts the pending insert or edit; on failure, after the rollback, Altera
    // puts the record back into edit.
    inTransaction([this] { MainTable->checkBrowseMode(); }, false, [this] { Altera(); });
}

// The change runs in a transaction of its own, or, when the caller has one open, as a
// part of the caller's: the caller then commits the whole, and a failure here makes its
// commit roll the whole back (committing the caller's half-done work from here would
// break its unit). On failure the transaction is rolled back before `undo` runs.
void TF_DetailGrid5::inTransaction(const std::function<void()> &change, bool deleting, const std::function<void()> &undo)
{
    db::Transaction tx(connection(), db::Transaction::Mode::JoinOrBegin);
    try {
        change();
        // OnCommit gets the deleting flag and runs before the commit, so its work commits or rolls
        // back with the change.
        MainTable->applyUpdates();
        OnCommit(deleting);
        tx.commit();
    } catch (...) {
        try {
            tx.rollback();
            undo();
        } catch (...) {
            // The operation's own failure is the one to report.
        }
        throw;
    }
    // commitUpdates runs only after a successful commit.
    MainTable->commitUpdates();
}

void TF_DetailGrid5::ExcluiRegistro(db::Query &query, bool Pergunta, int Retorno)
{
    // Without the question, the caller's Retorno decides; only ui::mrYes goes on to delete. The
    // query is bound here without reading permissions.
    if (Pergunta)
        Retorno = ui::MessageDlg(translated(QStringLiteral("IDS_0")), ui::MessageType::Confirmation, ui::mbYes | ui::mbNo,
                                 parentWidget());
    if (Retorno != ui::mrYes)
        return;
    MainTable = &query;
    DS_MainTable->setDataset(&query);
    inTransaction([this] { MainTable->remove(); }, true, [this] { Cancela(); });
}

void TF_DetailGrid5::ExecutaOnExit()
{
    QWidget *focused = focusWidget();
    ui::FieldBinding *binding = ui::FieldBinding::of(focused);
    // The exit handler is taken off the field so clearing focus does not run it; it runs once,
    // explicitly, after updateRecord has pushed the editor's text into the field.
    ui::FieldBinding::ExitHandler check = binding ? binding->takeExitHandler() : nullptr;
    // The guard puts the handler and the focus back even when the check throws.
    const auto restore = qScopeGuard([&] {
        if (binding)
            binding->setExitHandler(check);
        if (focused && focused->isVisible() && focused->isEnabled())
            focused->setFocus(Qt::OtherFocusReason);
    });
    if (binding)
        binding->updateRecord();
    if (focused)
        focused->clearFocus();
    if (check)
        check();
}

void TF_DetailGrid5::FormClose(bool &canClose)
{
    // A user without update permission closes without being asked.
    if (!MainTable || NO_Update)
        return;
    if (editing(*MainTable))
        ExecutaOnExit();
    // The question comes only for a query with cached updates that has pending updates or an
    // altered record.
    if (!MainTable->cachedUpdates() || !(MainTable->updatesPending() || RegistroAlterado(MainTable)))
        return;
    switch (ui::MessageDlg(translated(QStringLiteral("IDS_1")), ui::MessageType::Confirmation,
                           ui::mbYes | ui::mbNo | ui::mbCancel, this)) {
    case ui::mrYes:
        canClose = false;  // a failing save keeps the window open
        Grava();
        canClose = true;
        break;
    case ui::mrNo:
        Cancela();
        break;
    // Cancel, or a dialog closed by other means, keeps the form open.
    default:
        canClose = false;
        break;
    }
}

bool TF_DetailGrid5::FormKeyPress(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    // Enter moves to the next field; other keys return false and are handled as usual.
    return moveOnEnter(true);
}

void TF_DetailGrid5::B_NovoClick()
{
    ExecutaOnExit();
    // A failing save throws before Novo, so the record being edited stays in place.
    Grava();
    Novo();
    if (OnShow) {
        // OnShow is copied before the call, so the handler may replace OnShow.
        auto show = OnShow;
        show();
    }
}

void TF_DetailGrid5::B_GravaClick()
{
    ExecutaOnExit();
    Grava();
    close();
}

void TF_DetailGrid5::B_SairClick()
{
    close();
}

}  // namespace korva

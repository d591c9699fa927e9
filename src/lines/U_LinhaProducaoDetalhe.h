#pragma once
// TF_LinhaProducaoDetalhe: the edit window of one production line. The list window
// (TF_LinhaProducao) hands it its line dataset; the window shows the line's header and its
// pages, keeps the dependencies between settings, looks fields up, and edits the users
// allowed on the line (written at once). Saving is the framework's (post, apply, commit),
// with the checks of the list window's MainTableBeforePost.
//
// The pages "Processos de Produção" and "Indicadores" and the inputs grid of
// "Contabilidade" are the line's child lists (ProcessesPage, IndicatorsPage,
// InputsAccountingGrid); each is built, and its list read, the first time it is shown
// (ui::LazyPage), and reread at every later show of the window (AbreProcessos,
// AbreIndicadores, AbreInsumosContabil). The close check of the processes runs whether
// or not their page was built. The pages "Automação" and "API Integração" are their own
// widgets (AutomationPage, IntegrationPage); show and new-line steps reach the first
// through atualizaPainelAutomacao and DesabilitaEtiquetaErro.

#include "framework/C_DetailGrid5.h"
#include "lines/processes/line_context.h"

#include <QHash>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace korva {

namespace ui {
class DatasetGrid;
class DateEdit;
class LazyPage;
class RadioGroup;
class SpeedButton;
}  // namespace ui

class AccountingPage;
class AutomationPage;
class IntegrationPage;
class CheckColumnDelegate;
class ChoiceColumnDelegate;
class FieldLookup;
class IndicatorsPage;
class InputsAccountingGrid;
class ProcessesPage;

class TF_LinhaProducaoDetalhe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_LinhaProducaoDetalhe(QWidget *parent = nullptr);

    static const ui::TranslationTable &translations();

    /// The check box bound to a flag column of the line (object name DBCheckBox_<COLUMN>).
    QCheckBox *caixa(const QString &column) const;

    // Header
    QLineEdit *DBEditLinha;
    FieldLookup *Empresa;
    QLineEdit *DBEditDescricao;
    FieldLookup *ObjetoCusto;
    ui::RadioGroup *DBRadioGroupTipoProcesso;
    QWidget *Panel_TipoAbate;
    ui::RadioGroup *DBRadioGroupTipoAbate;

    QTabWidget *PageControl1;
    QWidget *TabGeral;
    QWidget *TabMateriaPrima;
    ui::LazyPage *TabProcessos;
    QWidget *TabLoteAbate;
    QWidget *TabUsuarios;
    QWidget *TabContabilidade;
    ui::LazyPage *TabIndicadores;
    QWidget *TabApiIntegracao;
    QWidget *TabAutomacao;

    // Page "Geral"
    FieldLookup *AlmoxarifadoProducao;
    FieldLookup *EnderecoAlmoxarifado;
    QLineEdit *DBEditSIF;
    QLineEdit *DBEditDiasProducao;
    QLineEdit *DBEditReabertura;
    QLineEdit *DBEditLocalProducao;
    QLineEdit *DBEditCodigoFabrica;
    ui::RadioGroup *DBRadioGroupEncerramento;
    ui::RadioGroup *DBRadioGroupIdentificaProduto;
    QLineEdit *DBEditDiasFuturo;
    FieldLookup *LayoutEntrada;

    // Page "Matéria-Prima/Insumos"
    FieldLookup *MovimentoRetorno;
    QWidget *Panel_FormaEntrada;
    ui::RadioGroup *DBRadioGroupFormaEntrada;
    FieldLookup *TipoMovimentacao;
    FieldLookup *ContaConsumo;
    FieldLookup *AlmoxarifadoInsumo;
    ui::DateEdit *DBDateInicioConjunta;
    FieldLookup *Lote;
    FieldLookup *Procedencia;
    QLabel *LabelDiasAbate;
    QLineEdit *DBEditDiasAbate;
    QLineEdit *DBEditLocalRecebimento;

    // Page "Controle de Lote Abate na OP"
    QGroupBox *GroupLoteAbate;
    QWidget *GroupComportamento;
    ui::RadioGroup *DBRadioGroupComportamento;

    // Page "Usuários"
    db::Query *Q_Usuarios;
    db::UpdateSql UPD_Usuarios;
    db::Query *Q_TipoUsuario;
    ui::DatasetGrid *DBGridUsuarios;
    ui::SpeedButton *B_IncluiUsuario;
    ui::SpeedButton *B_ExcluiUsuario;
    ChoiceColumnDelegate *TipoUsuarioColumn;
    CheckColumnDelegate *TurnoColumn;

    // Page "Contabilidade"
    AccountingPage *Contabilidade;
    /// The inputs accounting grid's place on the page.
    ui::LazyPage *InsumosContabil;

    /// The child-list pages, built now when they were not yet shown (their lists then read
    /// for the line being edited).
    ProcessesPage *processos();
    IndicatorsPage *indicadores();
    InputsAccountingGrid *insumos();

    // Pages "API Integração" and "Automação"
    IntegrationPage *Integracao;
    AutomationPage *Automacao;
    /// utiliza_ctb_custo of the installation, read at every show.
    int UtilizaCtbCusto = 0;

    /// A save refused for a missing return movement type: its page and edit are shown.
    void MostraRetornoMateriaPrima();
    /// A new line starts with the error-label layout disabled.
    void DesabilitaEtiquetaErro();

    void B_IncluiUsuarioClick();
    void B_ExcluiUsuarioClick();
    void PageControl1Change();

    // The dependency rules, each run at show and when its controlling value changes.
    void AplicaTipoProcesso();
    void AplicaMixCorte();
    void AplicaSelecionarOP();
    void AplicaEtiquetaEntrada();
    void AplicaEtapasProducao();
    void AplicaRetornoMateriaPrima();
    void AplicaProducaoConjunta();
    void AplicaGeraMateriaPrima();
    void AplicaLoteAbate();
    void AplicaComportamentoPadrao();

protected:
    void FormShow() override;
    void FormClose(bool &canClose) override;

    // The child lists of the line, reread when their pages were built.
    void AbreProcessos();
    void AbreIndicadores();
    void AbreInsumosContabil();
    bool ProcessosPermitemFechar();
    // The automation page follows the line's values.
    void atualizaPainelAutomacao();

private:
    void buildHeader(QWidget *header);
    void buildGeral();
    void buildMateriaPrima();
    void buildLoteAbate();
    void buildUsuarios();
    void buildLookups();
    QWidget *criaProcessos(QWidget *page);
    QWidget *criaIndicadores(QWidget *page);
    QWidget *criaInsumos(QWidget *page);
    /// The line as the child lists see it: the values being edited, saved or not.
    LinhaContexto linhaContexto() const;
    /// Before a child editor opens: a new line is saved; a changed one is saved too when
    /// `salva`, else only posted (its changes stay pending); either returns to editing.
    void preparaLinha(bool salva);
    QCheckBox *check(QWidget *parent, const QString &column, const QString &caption);
    db::Field campo(const QString &column) const;
    bool editando() const;
    db::Value empresa() const;
    void UsuarioAlterado(const QModelIndex &index);
    void abreUsuarios();
    /// Writes a column while the record is edited by the user (never while the window is
    /// being shown: the show only enables and disables).
    void altera(const QString &column, const db::Value &value);
    bool ligado(const QString &column) const;
    void aviso(const QString &text, const QString &caption = {});

    bool mostrando_ = false;
    QHash<QString, QCheckBox *> caixas_;  // the flag check boxes check() made, by column
};

}  // namespace korva

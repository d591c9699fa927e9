#pragma once
// TF_LinhaProducaoDetalhe: the edit window of one production line. The list window
// (TF_LinhaProducao) hands it its line dataset; the window shows the line's header and its
// pages, keeps the dependencies between settings, looks fields up, and edits the users
// allowed on the line (written at once). Saving is the framework's (post, apply, commit),
// with the checks of the list window's MainTableBeforePost.
//
// Pages "Processos de Produção", "Indicadores" and the inputs grid of "Contabilidade" are
// filled by their own editors: their tabs are here, empty, and the window's show and close
// call AbreProcessos, AbreIndicadores, AbreInsumosContabil and ProcessosPermitemFechar,
// where those editors join. The pages "Automação" and "API Integração" are their own
// widgets (AutomationPage, IntegrationPage); show and new-line steps reach the first
// through atualizaPainelAutomacao and DesabilitaEtiquetaErro.

#include "framework/C_DetailGrid5.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace korva {

namespace ui {
class DatasetGrid;
class DateEdit;
class RadioGroup;
class SpeedButton;
}  // namespace ui

class AccountingPage;
class AutomationPage;
class IntegrationPage;
class CheckColumnDelegate;
class ChoiceColumnDelegate;
class FieldLookup;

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
    QWidget *TabProcessos;
    QWidget *TabLoteAbate;
    QWidget *TabUsuarios;
    QWidget *TabContabilidade;
    QWidget *TabIndicadores;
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

    // Where the editors of the other pages join the window's steps.
    void AbreProcessos() {}
    void AbreIndicadores() {}
    void AbreInsumosContabil() {}
    void atualizaPainelAutomacao();
    bool ProcessosPermitemFechar() { return true; }

private:
    void buildHeader(QWidget *header);
    void buildGeral();
    void buildMateriaPrima();
    void buildLoteAbate();
    void buildUsuarios();
    void buildLookups();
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
};

}  // namespace korva

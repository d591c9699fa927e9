#pragma once
// Unit U_ProducaoAutomatizada: TF_ProducaoAutomatizada, the station window of automated
// production. The operator chooses the line (or "TODAS"), sees the production date and the
// station, and starts or stops the reading process (F10 too): a TThreadLeitura per run,
// which reads the line's boxes and records each outcome. The window lists the day's
// records, coloured by error code, prints the table of error codes and keeps the
// monitoring log. Its device events only store what arrived in the hand-off fields.

#include "automation/hand_off_fields.h"
#include "automation/station_window.h"
#include "platform/ui/form.h"

#include <QList>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QToolButton;

namespace korva {
namespace db {
class Query;
}
namespace print {
class BandedReport;
}
namespace ui {
class DatasetGrid;
class DateEdit;
}  // namespace ui

namespace automation {
class TThreadLeitura;
}

class TF_ProducaoAutomatizada : public ui::Form, public automation::EstacaoJanela {
    Q_OBJECT
public:
    explicit TF_ProducaoAutomatizada(QWidget *parent = nullptr);
    ~TF_ProducaoAutomatizada() override;

    // Controls
    QComboBox *DBLookupComboBox1;
    ui::DateEdit *cxDateEdit1;
    QLineEdit *edtestacao;
    QLineEdit *edtprogresso;
    QToolButton *btnatualizar;
    QToolButton *btnTabelaErros;
    QFrame *pnInicio;
    QPushButton *btnInicio;
    ui::DatasetGrid *cxGrid1DBTableView1;
    QFrame *pnERROR_9999;
    QFrame *pnERROR_0005;
    QCheckBox *cbMonitorar;
    QCheckBox *cbReiniciaThread;
    QWidget *pnlLog;
    QPlainTextEdit *mmMonitorar;
    QTimer *TimerThread;

    // Queries
    db::Query *Q_Empresa;
    db::Query *Q_ValidaTodasLinhasAplipack;
    db::Query *Q_ValidaTodasLinhasTorfresma;
    db::Query *Q_ValidaTodasLinhasWRAutomacao;
    db::Query *Q_Processo;
    db::Query *Q_Parametros;
    db::Query *Q_ParametrosProducao;
    db::Query *MainTable;
    db::Query *Q_ListError;
    print::BandedReport *ppRListError = nullptr;

    /// The current reading thread (the unit's global): null when none.
    automation::TThreadLeitura *ThreadLeitura() const { return ThreadLeitura_; }

    void AtualizaBotaoInicio();
    void btnInicioClick();
    void btnTabelaErrosClick();
    /// Chooses a line of the lookup by its position (as the operator does).
    void escolherLinha(int indice);

    // EstacaoJanela
    QObject *contexto() override { return this; }
    automation::HandOffFields &campos() override { return campos_; }
    automation::LinhaEscolhida linhaEscolhida() const override;
    QString nomeEstacao() const override;
    int codControleConexao() const override { return codControleConexao_; }
    bool reiniciaThreadMarcado() const override { return reiniciaMarcado_; }
    QString portaImpressora() const override;
    std::optional<automation::ProcessoAtual> processoAtual() const override;
    void mostrarProgresso(const QString &texto) override;
    void Monitoragem(const QString &texto) override;
    void limparMonitoragem() override;
    void ExecutaBotaoAtualizar() override;
    void ControlaExecucao(bool iniciar) override;
    void ExecutarDepoisThread() override;

protected:
    void FormShow() override;
    void FormClose(bool &canClose) override;
    bool FormKeyPress(QKeyEvent *event) override;

private:
    void buildControls();
    void buildQueries();
    void buildListError();
    void pintarPainel(const QColor &cor, bool habilitado);
    void preencherLinhas();
    void Q_EmpresaAfterScroll();
    void TimerThreadTimer();
    void pararThreads() noexcept;

    automation::HandOffFields campos_;
    automation::TThreadLeitura *ThreadLeitura_ = nullptr;
    QList<QPointer<automation::TThreadLeitura>> threads_;  // this window's, also those still ending
    int codControleConexao_ = 10;
    std::atomic<bool> reiniciaMarcado_{false};
};

/// The window created last and still open (the unit's global).
TF_ProducaoAutomatizada *F_ProducaoAutomatizada();

}  // namespace korva

#pragma once
// U_LinhaProducaoDetalheVelquoraAPIContingencia: the contingency window of a production
// line that uses the integration API, the one place where the line changes between on-line
// (every integration call goes to the API at once) and contingency (calls are only logged).
// Switching off-line opens a contingency period with a stated reason and sets the line's
// mode to 1; switching back on-line closes the period, resends every call still pending
// in it, oldest first, and succeeds only when none is left pending. Each switch runs in
// one transaction. The opener sets the line, shows the window modally and reads
// femContingencia afterwards.

#include "framework/C_Form5.h"
#include "integration/U_VelquoraAPI.h"
#include "platform/db/query.h"

#include <memory>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;

namespace korva {

namespace ui {
class DataSource;
class DatasetGrid;
class SpeedButton;
}  // namespace ui

namespace integration {

class TF_LinhaProducaoDetalheVelquoraAPIContingencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    /// Creates the window with its API client on "Data_Base" (throws what the client's
    /// configuration throws).
    explicit TF_LinhaProducaoDetalheVelquoraAPIContingencia(QWidget *parent = nullptr);
    ~TF_LinhaProducaoDetalheVelquoraAPIContingencia() override;

    int fIdLinhaProducao = 0;
    QString fdescricaoLinhaProducao;
    bool femContingencia = false;
    std::unique_ptr<tVelquoraApi> velquoraapi;

    db::Query *QVelquoraAPIContingencia;
    db::UpdateSql UpdateVelquoraAPIContingencia;
    db::Query *QLogsContingencia;
    db::Query *qAtualizaLinhaProducao;
    ui::DataSource *DSVelquoraAPIContingencia;

    ui::SpeedButton *bModo;
    QWidget *pnlContingencia;
    QLabel *pnlOnLine;
    QLabel *DBTextIDLinhaProducao;
    QLabel *DBTexDataContingencia;
    QPlainTextEdit *DBMMotivoContingencia;
    QWidget *pnlGridLogs;
    QGroupBox *grpLogsPendentes;
    ui::DatasetGrid *cxGridLogs;
    QWidget *pnlprogresso;
    QProgressBar *prsb_processamentol_logs;

protected:
    void FormShow() override;
    void bModoClick();

private:
    void ativarModoOffline();
    void ativarModoOnline();
    void atualizarModoLinha(int modo);
    void mostrarStatus(bool online);
    /// Reopens the pending-log list of the open period.
    void abrirLogs();

    bool fecharAoTerminar_ = false;  // a switch asked the window to close once its click ends
};

}  // namespace integration
}  // namespace korva

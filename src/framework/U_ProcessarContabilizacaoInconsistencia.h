#pragma once
// U_ProcessarContabilizacaoInconsistencia: the accounting inconsistencies window. The error
// dialog opens it when the host's on-line accounting refuses a posting: it lists the
// inconsistencies the host recorded and prints them for the current company and day.

#include "framework/C_Form5.h"
#include "platform/db/query.h"
#include "platform/print/banded_report.h"
#include "platform/print/report_element.h"

class QLabel;

namespace korva {

namespace ui {
class DatasetGrid;
}

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    /// Reads the company's name and the server's day for the report header (throws
    /// db::Error when the database fails).
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget *parent = nullptr);

    db::Query *Q_Inconsistencia;
    ui::DatasetGrid *cxGrid1;
    QLabel *L_Total;
    ui::SpeedButton *B_Imprime;
    print::BandedReport *Relatorio;
    print::ReportLabel *pplbEmpresa;
    print::ReportLabel *pplbPeriodo;
    QString sEmpresaContabil;
    QString sPeriodoContabil;

protected:
    virtual void B_ImprimeClick();
    void RelatorioBeforePrint();

private:
    void buildRelatorio();
    void showTotal();
};

}  // namespace korva

/*
 * Lists accounting-entry inconsistencies in a read-only grid with a record total, and prints them
 * as a banded report over the same query. The constructor sets the query, the grid columns and the
 * report, and takes the company name and the server's date once as header texts.
 * RelatorioBeforePrint copies those texts into the report labels each time the report is printed.
 * showTotal refreshes the total whenever the query resets.
 */
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"

#include "framework/tool_bar_strip.h"
#include "host/database_helpers.h"
#include "platform/core/date_time.h"
#include "platform/core/format_settings.h"
#include "platform/ui/dataset_grid.h"
#include "platform/ui/modal_window.h"
#include "platform/ui/speed_button.h"

#include <QHeaderView>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>

namespace korva {

namespace {

// "Total:" and the count with thousand separators, as the grid's footer shows it.
QString totalText(int count)
{
    // A separator goes in every third digit from the right. E.g. 1234567 becomes 1, 234, 567
    // joined by the separator, and 999 is unchanged.
    QString digits = QString::number(count);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, FormatSettings::current().thousandSeparator);
    // No space after the colon: a count of 5 gives "Total:5".
    return QStringLiteral("Total:") + digits;
}

}  // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget *parent)
    : TF_Single_Form5(parent)
{
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    resize(860, 480);

    // Dataset
    Q_Inconsistencia = new db::Query(QStringLiteral("Data_Base"), this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    // DESCRICAO is the error text cut to 250 characters for the grid. The report prints the full
    // DESCRICAO_ERRO column from the same query.
    Q_Inconsistencia->sql() = QStringList{
        QStringLiteral("select i.*,"),
        QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
        QStringLiteral("  from korva_fis.inconsistencia_contabilizacao i"),
        QStringLiteral("order by i.data,"),
        QStringLiteral("         i.especie"),
    };

    // Controls
    B_Imprime = Panel_ToolBar->addButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                         QStringLiteral("Imprimir o relatório"));
    cxGrid1 = new ui::DatasetGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setReadOnly(true);
    // The grid reads the same query the report prints, so both show the same rows in the same
    // order.
    cxGrid1->setDataset(Q_Inconsistencia);
    cxGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    const struct {
        const char *field;
        const char *title;
        int width;
    } columns[] = {{"CODIGO_EMPRESA", "Empresa", 70}, {"DATA", "Data", 150},       {"CHAVE", "Chave", 80},
                   {"ESPECIE", "Espécie", 70},       {"DOCUMENTO", "Documento", 110}, {"DESCRICAO", "Descrição", 360}};
    for (const auto &c : columns)
        cxGrid1->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.title), c.width);
    L_Total = new QLabel(this);
    L_Total->setObjectName(QStringLiteral("L_Total"));
    L_Total->setContentsMargins(20, 3, 6, 3);
    mainLayout()->addWidget(cxGrid1, 1);
    mainLayout()->addWidget(L_Total);
    buildRelatorio();

    // Report header texts: the current company and the server's day.
    sEmpresaContabil = NomeEmpresa(EmpresaAtual().toDouble());
    const QString today = dateToText(DataHoraServidor(), FormatSettings::current());
    // The period is a single day, given as start and end on that same date.
    sPeriodoContabil = today + QStringLiteral(" a ") + today;

    // Connects
    onClicked(B_Imprime, &TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick);
    // A reset follows a query reopen, so the total tracks every refresh. An inactive query shows
    // 0.
    connect(Q_Inconsistencia, &db::Query::reset, this, &TF_ProcessarContabilizacaoInconsistencia::showTotal);
}

void TF_ProcessarContabilizacaoInconsistencia::buildRelatorio()
{
    Relatorio = new print::BandedReport(this);
    Relatorio->setObjectName(QStringLiteral("Relatorio"));
    Relatorio->setTitle(QStringLiteral("Inconsistências Contábeis"));
    // Margins are set before bandWidth is read, since every right-hand position below is computed
    // from width.
    Relatorio->setMargins(QMarginsF(6.35, 6.35, 6.35, 19.05));
    Relatorio->setDataset(Q_Inconsistencia);
    const int width = Relatorio->bandWidth();

    print::ReportBand *header = Relatorio->addBand(QStringLiteral("ppHeaderBand1"), print::BandType::PageHeader, 92);
    auto *title = new print::ReportLabel(header, QStringLiteral("ppLabel1"), QStringLiteral("Relação Inconsistências Contabilização"));
    title->setTop(4);
    title->setHeight(22);
    title->setAutoSize(true);
    title->setAlignToBand(true);
    title->setAlignment(print::Alignment::Right);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(12);
    titleFont.setBold(true);
    title->setFont(titleFont);
    const struct {
        const char *name;
        const char *caption;
        int top;
    } captions[] = {{"ppLabel2", "Empresa:", 34}, {"ppLabel3", "Período:", 52}};
    for (const auto &c : captions) {
        auto *label = new print::ReportLabel(header, QString::fromLatin1(c.name), QString::fromUtf8(c.caption));
        label->setTop(c.top);
        label->setWidth(60);
    }
    pplbEmpresa = new print::ReportLabel(header, QStringLiteral("pplbEmpresa"));
    pplbEmpresa->setLeft(64);
    pplbEmpresa->setTop(34);
    pplbEmpresa->setWidth(500);
    pplbPeriodo = new print::ReportLabel(header, QStringLiteral("pplbPeriodo"));
    pplbPeriodo->setLeft(64);
    pplbPeriodo->setTop(52);
    pplbPeriodo->setWidth(300);
    new print::ReportShape(header, QStringLiteral("ppLine1"));

    // Columns: title over value, numbers right-aligned; the description stretches.
    const struct {
        const char *field;
        const char *title;
        int left;
        int width;
        print::Alignment alignment;
    } columns[] = {{"CODIGO_EMPRESA", "Empresa", 0, 50, print::Alignment::Right},
                   {"DATA", "Data", 58, 70, print::Alignment::Left},
                   {"CHAVE", "Chave", 132, 60, print::Alignment::Right},
                   {"ESPECIE", "Espécie", 200, 50, print::Alignment::Left},
                   {"DOCUMENTO", "Documento", 254, 90, print::Alignment::Left},
                   {"DESCRICAO_ERRO", "Descrição", 350, width - 350, print::Alignment::Left}};
    print::ReportBand *detail = Relatorio->addBand(QStringLiteral("ppDetailBand1"), print::BandType::Detail, 17);
    for (const auto &c : columns) {
        auto *columnTitle = new print::ReportLabel(header, QStringLiteral("ppTitulo%1").arg(QLatin1String(c.field)),
                                                   QString::fromUtf8(c.title));
        columnTitle->setLeft(c.left);
        columnTitle->setTop(72);
        columnTitle->setWidth(c.width);
        columnTitle->setAlignment(c.alignment);
        QFont bold = columnTitle->font();
        bold.setBold(true);
        columnTitle->setFont(bold);
        auto *value = new print::ReportDBText(detail, QStringLiteral("ppDB%1").arg(QLatin1String(c.field)), Q_Inconsistencia,
                                              QString::fromLatin1(c.field));
        value->setLeft(c.left);
        value->setTop(1);
        value->setHeight(15);
        value->setWidth(c.width);
        value->setAlignment(c.alignment);
        // Only the long error text wraps. The other values stay on one 15-pixel line.
        if (QLatin1String(c.field) == QLatin1String("DESCRICAO_ERRO"))
            value->setWordWrap(true);
    }
    auto *columnLine = new print::ReportShape(header, QStringLiteral("ppLine2"));
    columnLine->setTop(90);

    print::ReportBand *footer = Relatorio->addBand(QStringLiteral("ppFooterBand1"), print::BandType::PageFooter, 24);
    new print::ReportShape(footer, QStringLiteral("ppLine3"));
    auto *system = new print::ReportLabel(footer, QStringLiteral("ppLabel10"), QStringLiteral("Korva - Sistemas Corporativos - RB"));
    system->setAutoSize(true);
    auto *issued = new print::ReportLabel(footer, QStringLiteral("ppLabel11"), QStringLiteral("Emissão:"));
    // Footer items are placed back from the right edge. E.g. width 700 puts "Emissão:" at 410, the
    // date and time at 468 to 598, and "Pag.:" at 620.
    issued->setLeft(width - 290);
    auto *issuedAt = new print::ReportSysData(footer, QStringLiteral("ppSystemVariable1"), print::ReportSysData::Data::DateTime);
    issuedAt->setLeft(width - 232);
    issuedAt->setWidth(130);
    auto *page = new print::ReportLabel(footer, QStringLiteral("ppLabel12"), QStringLiteral("Pag.:"));
    page->setLeft(width - 80);
    auto *pageNumber = new print::ReportSysData(footer, QStringLiteral("ppSystemVariable2"), print::ReportSysData::Data::PageNumber);
    // The page number is pinned to the band's right edge rather than to a left offset.
    pageNumber->setAlignToBand(true);
    pageNumber->setAlignment(print::Alignment::Right);
    pageNumber->setWidth(40);
    for (print::ReportElement *e : footer->elements()) {
        // Every footer item except the top rule is moved down to 6, below the line.
        if (e->objectName() != QLatin1String("ppLine3"))
            e->setTop(6);
    }

    // Runs before each print, so the labels get the header texts even though they were built
    // empty.
    Relatorio->beforePrint = [this] { RelatorioBeforePrint(); };
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint()
{
    pplbEmpresa->setCaption(sEmpresaContabil);
    pplbPeriodo->setCaption(sPeriodoContabil);
}

void TF_ProcessarContabilizacaoInconsistencia::showTotal()
{
    L_Total->setText(totalText(Q_Inconsistencia->isActive() ? Q_Inconsistencia->recordCount() : 0));
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    // A new printer each time, so the dialog starts from defaults and earlier choices are not kept
    // between prints.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(Relatorio->title());
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    if (ui::execModal(dialog) != QDialog::Accepted)
        return;
    if (!printer.isValid())
        throw Failure(QStringLiteral("A impressora escolhida não está disponível."));
    // Prints straight to the chosen printer with no preview window.
    Relatorio->render(&printer);
}

}  // namespace korva

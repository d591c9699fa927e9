/*
 * The automated production window lists the company's production lines and lets the operator pick
 * a line and a production date. Its start button (or F10) creates one TThreadLeitura per run, and
 * the stop button ends it. Queries are built once in the constructor and opened in FormShow.
 * Moving Q_Empresa's current record reloads the line's process, and MainTable feeds the grid,
 * whose delegate colours rows by the error code in their message. The thread reads the chosen
 * line, the process, the printer port and the hand-off fields campos_ through small accessors; the
 * window keeps every thread it started in threads_ and waits for all of them before it is
 * destroyed.
 */
#include "automation/U_ProducaoAutomatizada.h"

#include "automation/TThreadLeitura.h"
#include "automation/error_catalogue.h"
#include "automation/station_queries.h"
#include "devices/Rotinas.h"
#include "framework/U_Preview.h"
#include "host/database_helpers.h"
#include "platform/core/date_time.h"
#include "platform/core/failure_handler.h"
#include "platform/db/query.h"
#include "platform/print/banded_report.h"
#include "platform/print/report_band.h"
#include "platform/print/report_element.h"
#include "platform/ui/dataset_grid.h"
#include "platform/ui/date_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva {

namespace {

// btnInicio's text doubles as the run state: "Parar" while a run is active and "Iniciar" while
// stopped. btnInicioClick, AtualizaBotaoInicio and FormClose all decide by comparing against these
// strings.
const QString kIniciar = QStringLiteral("Iniciar");
const QString kParar = QStringLiteral("Parar");
const QString kParado = QStringLiteral("Parado");
const QString kAsuan = QStringLiteral("Asuan");
const QColor kVerde(0x00, 0x80, 0x00);
const QColor kVermelho204(0xCC, 0x00, 0x00);
const QColor kCinza(0xA0, 0xA0, 0xA0);
// These two colours are shared by the grid rows (CelulaProducao) and the legend samples, so both
// always match.
const QColor kCorErroGeral(0xFF, 0x75, 0x75);   // 7697919
const QColor kCorCaixaUsada(0xFF, 0xFF, 0x80);  // 8454143
// The interval of TimerThread, in milliseconds: 1,500,000 ms / 60,000 = 25 minutes between
// automatic restarts of an "Asuan" run.
constexpr int kIntervaloReinicio = 1500000;     // 25 minutes
// Passed to setMaximumBlockCount, so once 5000 lines are reached, the oldest line is dropped for
// each new one.
constexpr int kLinhasMonitoragem = 5000;        // the log keeps the latest lines

// The one window pointer handed out by F_ProducaoAutomatizada. The last window constructed
// overwrites it, and QPointer turns it null when that window is destroyed, so callers see null
// instead of a dangling pointer.
QPointer<TF_ProducaoAutomatizada> &janelaAtual()
{
    static QPointer<TF_ProducaoAutomatizada> janela;
    return janela;
}

// The grid's cells: rows whose message carries an error code are painted in its colour;
// weights show three decimals with thousand marks.
class CelulaProducao : public QStyledItemDelegate {
public:
    CelulaProducao(int colunaMensagem, QList<int> colunasPeso, QObject *parent)
        : QStyledItemDelegate(parent), colunaMensagem_(colunaMensagem), colunasPeso_(std::move(colunasPeso))
    {
    }

    // Each cell reads the message column of its own row, so the whole row gets one colour. The
    // fill is drawn before the base paint so the text lands on top. Code 5 (box already used) is
    // yellow, any other code from 1 to 9999 is red, and a null message or a code outside that
    // range gets no fill.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QVariant mensagem = index.siblingAtColumn(colunaMensagem_).data(Qt::DisplayRole);
        if (!mensagem.isNull()) {
            const int codigo = automation::erro::codigoDaMensagem(mensagem.toString());
            if (codigo == 5)
                painter->fillRect(option.rect, kCorCaixaUsada);
            else if (codigo >= 1 && codigo <= 9999)
                painter->fillRect(option.rect, kCorErroGeral);
        }
        QStyledItemDelegate::paint(painter, option, index);
    }

    // The view's locale is ignored: numbers and dates always use Brazilian Portuguese separators,
    // e.g. a decimal comma.
    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        Q_UNUSED(locale);
        return QStyledItemDelegate::displayText(value, QLocale(QLocale::Portuguese, QLocale::Brazil));
    }

    // Weight columns replace the base text. "1234,5" becomes "1234.5", is parsed with the C
    // locale, and is shown as "1.234,500". Text that does not parse as a number is shown empty,
    // and the cell is right-aligned either way.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (colunasPeso_.contains(index.column())) {
            bool ok = false;
            const double peso = QLocale::c().toDouble(index.data(Qt::DisplayRole).toString().replace(QLatin1Char(','), QLatin1Char('.')), &ok);
            option->text = ok ? QLocale(QLocale::Portuguese, QLocale::Brazil).toString(peso, 'f', 3) : QString();
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        }
    }

private:
    // Column index holding the message whose error code picks the row colour.
    int colunaMensagem_;
    QList<int> colunasPeso_;
};

}  // namespace

// Null when no window of this kind exists.
TF_ProducaoAutomatizada *F_ProducaoAutomatizada()
{
    return janelaAtual();
}

// The queries are built before the controls because the grid is bound to MainTable as it is
// created.
TF_ProducaoAutomatizada::TF_ProducaoAutomatizada(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("F_ProducaoAutomatizada"));
    setWindowTitle(QStringLiteral("Produção Automática"));
    setKeyPreview(true);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    buildQueries();
    buildControls();
    janelaAtual() = this;
}

// The reading threads use this window's fields, so they must finish before any member is torn
// down.
TF_ProducaoAutomatizada::~TF_ProducaoAutomatizada()
{
    pararThreads();
}

void TF_ProducaoAutomatizada::pararThreads() noexcept
{
    // Every thread this window started ends before the window goes: they use its fields.
    for (const QPointer<automation::TThreadLeitura> &t : std::as_const(threads_)) {
        // A null QPointer means the thread already finished and was removed by its deleteLater.
        if (t)
            t->Terminate();
    }
    for (const QPointer<automation::TThreadLeitura> &t : std::as_const(threads_)) {
        if (t) {
            t->wait();
            delete t.data();
        }
    }
    // ThreadLeitura_ is one of the entries just deleted, so it is cleared too.
    threads_.clear();
    ThreadLeitura_ = nullptr;
}

void TF_ProducaoAutomatizada::buildQueries()
{
    // Every query is parented to the window and uses the "Data_Base" connection; the name set here
    // is how it is identified.
    auto criar = [this](const char *nome, const QStringList &texto) {
        auto *q = new db::Query(QStringLiteral("Data_Base"), this);
        q->setObjectName(QString::fromLatin1(nome));
        q->sql() = texto;
        return q;
    };
    Q_Empresa = criar("Q_Empresa", automation::sql::Q_Empresa());
    // Each change of the current line reloads that line's process through Q_EmpresaAfterScroll.
    Q_Empresa->afterScroll = [this](db::Query &) { Q_EmpresaAfterScroll(); };
    // The three validation queries share one SQL text and differ only in the vendor parameter set
    // right after each.
    Q_ValidaTodasLinhasAplipack = criar("Q_ValidaTodasLinhasAplipack", automation::sql::Q_ValidaTodasLinhas());
    Q_ValidaTodasLinhasAplipack->param(QStringLiteral("fornecedor")).setAsString(QStringLiteral("Aplipack"));
    Q_ValidaTodasLinhasTorfresma = criar("Q_ValidaTodasLinhasTorfresma", automation::sql::Q_ValidaTodasLinhas());
    Q_ValidaTodasLinhasTorfresma->param(QStringLiteral("fornecedor")).setAsString(QStringLiteral("Torfresma"));
    Q_ValidaTodasLinhasWRAutomacao = criar("Q_ValidaTodasLinhasWRAutomacao", automation::sql::Q_ValidaTodasLinhas());
    Q_ValidaTodasLinhasWRAutomacao->param(QStringLiteral("fornecedor")).setAsString(QStringLiteral("WR Automação"));
    Q_Processo = criar("Q_Processo", automation::sql::Q_Processo());
    Q_Parametros = criar("Q_Parametros", automation::sql::Q_Parametros());
    Q_ParametrosProducao = criar("Q_ParametrosProducao", devices::SqlParametrizacaoPeriferico());
    MainTable = criar("MainTable", automation::sql::MainTable());
    MainTable->setReadOnly(true);
    Q_ListError = criar("Q_ListError", automation::sql::Q_ListError());
}

void TF_ProducaoAutomatizada::buildControls()
{
    auto *layout = new QVBoxLayout(this);

    auto *topo = new QGridLayout;
    auto rotulo = [this](const QString &texto, QWidget *buddy) {
        auto *l = new QLabel(texto, this);
        l->setBuddy(buddy);
        return l;
    };
    // Filled by preencherLinhas in Q_Empresa's row order, so an entry's index equals its record
    // number.
    DBLookupComboBox1 = new QComboBox(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setMinimumWidth(260);
    cxDateEdit1 = new ui::DateEdit(this);
    cxDateEdit1->setObjectName(QStringLiteral("cxDateEdit1"));
    // Filled by FormShow with the station's name and never editable; an empty name keeps the start
    // panel grey.
    edtestacao = new QLineEdit(this);
    edtestacao->setObjectName(QStringLiteral("edtestacao"));
    edtestacao->setEnabled(false);
    topo->addWidget(rotulo(QStringLiteral("Linha de Produção"), DBLookupComboBox1), 0, 0);
    topo->addWidget(DBLookupComboBox1, 1, 0);
    topo->addWidget(rotulo(QStringLiteral("Data de Produção"), cxDateEdit1), 0, 1);
    topo->addWidget(cxDateEdit1, 1, 1);
    topo->addWidget(rotulo(QStringLiteral("Estação de Trabalho"), edtestacao), 0, 2);
    topo->addWidget(edtestacao, 1, 2);

    btnatualizar = new QToolButton(this);
    btnatualizar->setObjectName(QStringLiteral("btnatualizar"));
    btnatualizar->setAutoRaise(true);
    btnatualizar->setText(QStringLiteral("Atualizar"));
    btnatualizar->setToolTip(QStringLiteral("Atualizar registros"));
    btnTabelaErros = new QToolButton(this);
    btnTabelaErros->setObjectName(QStringLiteral("btnTabelaErros"));
    btnTabelaErros->setAutoRaise(true);
    btnTabelaErros->setText(QStringLiteral("Erros"));
    btnTabelaErros->setToolTip(QStringLiteral("Imprimir tabela de erros"));
    topo->addWidget(btnatualizar, 1, 3);
    topo->addWidget(btnTabelaErros, 1, 4);

    pnInicio = new QFrame(this);
    pnInicio->setObjectName(QStringLiteral("pnInicio"));
    pnInicio->setAutoFillBackground(true);
    auto *painel = new QVBoxLayout(pnInicio);
    painel->setContentsMargins(0, 0, 0, 0);
    // This text is also the run state, see kIniciar and kParar.
    btnInicio = new QPushButton(kIniciar, pnInicio);
    btnInicio->setObjectName(QStringLiteral("btnInicio"));
    btnInicio->setFlat(true);
    btnInicio->setMinimumSize(160, 48);
    btnInicio->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 20px;"));
    painel->addWidget(btnInicio);
    // The start panel spans both rows of column 5, and the stretch on column 6 keeps the other
    // fields packed to the left.
    topo->addWidget(pnInicio, 0, 5, 2, 1);
    topo->setColumnStretch(6, 1);
    layout->addLayout(topo);

    edtprogresso = new QLineEdit(this);
    edtprogresso->setObjectName(QStringLiteral("edtprogresso"));
    edtprogresso->setReadOnly(true);
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPixelSize(32);
    edtprogresso->setFont(fonte);
    edtprogresso->setText(kParado);
    // The progress text turns red only while it reads exactly "Parado"; every other text is black.
    connect(edtprogresso, &QLineEdit::textChanged, this, [this](const QString &texto) {
        QPalette p = edtprogresso->palette();
        p.setColor(QPalette::Text, texto == kParado ? Qt::red : Qt::black);
        edtprogresso->setPalette(p);
    });
    layout->addWidget(edtprogresso);

    cxGrid1DBTableView1 = new ui::DatasetGrid(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setDataset(MainTable);
    cxGrid1DBTableView1->setReadOnly(true);
    cxGrid1DBTableView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The order of this table fixes the column indexes: "mensagem" is index 10, and "peso", "tara"
    // and "peso_liquido" are 4 to 6.
    const struct {
        const char *campo;
        const char *titulo;
        int largura;
    } colunas[] = {
        {"data_criacao", "Registro", 145}, {"id_pre_etiqueta", "Serial", 64}, {"codigo_produto", "Produto", 66},
        {"descproduto", "Descrição", 250}, {"peso", "Peso Bruto", 79},         {"tara", "Tara", 56},
        {"peso_liquido", "Peso Liquido", 79}, {"qtd_pecas", "Qtd", 49},        {"op", "OP", 80},
        {"numero_caixa", "Número", 98},    {"mensagem", "Mensagem", 400},
    };
    for (const auto &c : colunas)
        cxGrid1DBTableView1->addColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura);
    // These indexes must follow the colunas table above; inserting or moving a column without
    // updating them colours or formats the wrong cells.
    cxGrid1DBTableView1->setItemDelegate(new CelulaProducao(10, {4, 5, 6}, cxGrid1DBTableView1));
    cxGrid1DBTableView1->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(cxGrid1DBTableView1, 1);

    auto *legenda = new QHBoxLayout;
    auto amostra = [this, legenda](const char *nome, const QColor &cor, const QString &texto) {
        auto *f = new QFrame(this);
        f->setObjectName(QString::fromLatin1(nome));
        f->setFixedSize(12, 12);
        f->setAutoFillBackground(true);
        QPalette p = f->palette();
        p.setColor(QPalette::Window, cor);
        f->setPalette(p);
        legenda->addWidget(f);
        legenda->addWidget(new QLabel(texto, this));
        return f;
    };
    pnERROR_9999 = amostra("pnERROR_9999", kCorErroGeral, QStringLiteral("Erros gerais"));
    pnERROR_0005 = amostra("pnERROR_0005", kCorCaixaUsada, QStringLiteral("Caixa já utilizada"));
    auto *f10 = new QLabel(QStringLiteral("F10"), this);
    f10->setVisible(false);
    auto *pararAsuan = new QLabel(QStringLiteral("Parar Automação Asuan"), this);
    pararAsuan->setVisible(false);
    legenda->addWidget(f10);
    legenda->addWidget(pararAsuan);
    legenda->addStretch(1);
    // Hidden, yet FormShow checks it, and Monitoragem writes a log line only while it is checked.
    cbMonitorar = new QCheckBox(QStringLiteral("Monitorar"), this);
    cbMonitorar->setObjectName(QStringLiteral("cbMonitorar"));
    cbMonitorar->setVisible(false);
    // Hidden; its state is copied to reiniciaMarcado_ and into the hand-off fields when a run
    // starts.
    cbReiniciaThread = new QCheckBox(QStringLiteral("Reiniciar Processo Automaticamente"), this);
    cbReiniciaThread->setObjectName(QStringLiteral("cbReiniciaThread"));
    cbReiniciaThread->setVisible(false);
    legenda->addWidget(cbMonitorar);
    legenda->addWidget(cbReiniciaThread);
    layout->addLayout(legenda);

    pnlLog = new QWidget(this);
    pnlLog->setObjectName(QStringLiteral("pnlLog"));
    pnlLog->setVisible(false);
    auto *log = new QVBoxLayout(pnlLog);
    mmMonitorar = new QPlainTextEdit(pnlLog);
    mmMonitorar->setObjectName(QStringLiteral("mmMonitorar"));
    mmMonitorar->setReadOnly(true);
    mmMonitorar->setMaximumBlockCount(kLinhasMonitoragem);
    log->addWidget(mmMonitorar);
    layout->addWidget(pnlLog);

    // Not started here: only ControlaExecucao starts it, and only for an "Asuan" run.
    TimerThread = new QTimer(this);
    TimerThread->setObjectName(QStringLiteral("TimerThread"));
    TimerThread->setInterval(kIntervaloReinicio);

    // activated fires only on the user's choice, not on programmatic index changes, so
    // preencherLinhas does not trigger escolherLinha.
    connect(DBLookupComboBox1, &QComboBox::activated, this, [this](int indice) { guarded([&] { escolherLinha(indice); }); });
    connect(cxDateEdit1, &QDateEdit::dateChanged, this, [this] { AtualizaBotaoInicio(); });
    onClicked(btnatualizar, &TF_ProducaoAutomatizada::ExecutaBotaoAtualizar);
    onClicked(btnTabelaErros, &TF_ProducaoAutomatizada::btnTabelaErrosClick);
    onClicked(btnInicio, &TF_ProducaoAutomatizada::btnInicioClick);
    connect(cbMonitorar, &QCheckBox::toggled, this, [this](bool marcado) {
        if (marcado)
            mmMonitorar->clear();
    });
    connect(cbReiniciaThread, &QCheckBox::toggled, this, [this](bool marcado) { reiniciaMarcado_ = marcado; });
    connect(TimerThread, &QTimer::timeout, this, [this] { guarded([&] { TimerThreadTimer(); }); });
    // Grey and disabled until a station, a line and a date are all present.
    pintarPainel(kCinza, false);
}

// Q_Empresa must be open before preencherLinhas and before the title and company code are read
// from its current row. An empty result gives an empty vendor and company code 0.
void TF_ProducaoAutomatizada::FormShow()
{
    setWindowState(windowState() | Qt::WindowMaximized);
    cbMonitorar->setChecked(true);
    Q_Empresa->open();
    Q_ValidaTodasLinhasAplipack->open();
    Q_ValidaTodasLinhasTorfresma->open();
    Q_ValidaTodasLinhasWRAutomacao->open();
    preencherLinhas();
    const QString fornecedor = Q_Empresa->isEmpty() ? QString() : Q_Empresa->field(QStringLiteral("FORNECEDOR_ESTEIRA_AUTOMAT")).asString();
    setWindowTitle(fornecedor == kAsuan ? QStringLiteral("Produção Automática - Asuan")
                                        : QStringLiteral("Produção Automática - Conexão Balança/Leitor Serial"));
    AtualizaBotaoInicio();
    // The date comes from the server, not from this machine's clock.
    cxDateEdit1->setDate(fromDayCount(DataHoraServidor()).date());
    edtestacao->setText(NomeEstacao());
    const int empresa = Q_Empresa->isEmpty() ? 0 : Q_Empresa->field(QStringLiteral("codigo_empresa")).asInteger();
    Q_Parametros->close();
    Q_Parametros->param(QStringLiteral("codigo_empresa")).setAsInteger(empresa);
    Q_Parametros->open();
    Q_ParametrosProducao->close();
    Q_ParametrosProducao->param(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(empresa);
    Q_ParametrosProducao->param(QStringLiteral("NOME_ESTACAO")).setAsString(edtestacao->text());
    Q_ParametrosProducao->open();
    edtprogresso->setText(QStringLiteral("Aguardando iniciar o processo..."));
    // Any restart timer left from an earlier showing is stopped and reset to 25 minutes.
    TimerThread->stop();
    TimerThread->setInterval(kIntervaloReinicio);
    codControleConexao_ = 10;
    // The start button has the focus: no text cursor blinks (and repaints) all shift long.
    btnInicio->setFocus();
}

// The combo is rebuilt from scratch in Q_Empresa's row order; escolherLinha relies on entry index
// and record number being the same.
void TF_ProducaoAutomatizada::preencherLinhas()
{
    DBLookupComboBox1->clear();
    for (int i = 0; i < Q_Empresa->recordCount(); ++i)
        DBLookupComboBox1->addItem(Q_Empresa->valueAt(i, Q_Empresa->fieldIndex(QStringLiteral("descricao"))).toText());
    DBLookupComboBox1->setCurrentIndex(Q_Empresa->recNo());
}

// Indexes outside Q_Empresa's rows, such as -1 for no selection, are ignored.
void TF_ProducaoAutomatizada::escolherLinha(int indice)
{
    if (indice < 0 || indice >= Q_Empresa->recordCount())
        return;
    DBLookupComboBox1->setCurrentIndex(indice);
    // Moving Q_Empresa's current record is what the process query, linhaEscolhida and the next run
    // read from.
    Q_Empresa->setRecNo(indice);
    AtualizaBotaoInicio();
}

// Keeps Q_Processo on the process of the line now current in Q_Empresa.
void TF_ProducaoAutomatizada::Q_EmpresaAfterScroll()
{
    AtualizaBotaoInicio();
    Q_Processo->close();
    Q_Processo->param(QStringLiteral("id_linha_producao")).setAsInteger(Q_Empresa->field(QStringLiteral("id_linha_producao")).asInteger());
    Q_Processo->open();
}

void TF_ProducaoAutomatizada::pintarPainel(const QColor &cor, bool habilitado)
{
    QPalette p = pnInicio->palette();
    p.setColor(QPalette::Window, cor);
    pnInicio->setPalette(p);
    pnInicio->setEnabled(habilitado);
}

// With a station, a line and a date all filled in, the panel is green while stopped or red while
// running, and clickable; otherwise it is grey and disabled.
void TF_ProducaoAutomatizada::AtualizaBotaoInicio()
{
    if (!edtestacao->text().isEmpty() && !DBLookupComboBox1->currentText().isEmpty() && !cxDateEdit1->text().isEmpty()) {
        if (btnInicio->text() != kParar)
            pintarPainel(kVerde, true);
        else
            pintarPainel(kVermelho204, true);
    } else {
        pintarPainel(kCinza, false);
    }
}

// Only an unmodified F10 is handled. It is consumed even when the panel is disabled, and then it
// starts or stops nothing.
bool TF_ProducaoAutomatizada::FormKeyPress(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier) {
        if (pnInicio->isEnabled())
            btnInicioClick();
        return true;
    }
    return false;
}

void TF_ProducaoAutomatizada::btnInicioClick()
{
    // While running, this click stops: clearing vReiniciaThread keeps the thread from treating the
    // stop as a restart.
    if (btnInicio->text() != kIniciar) {
        campos_.alterar([](automation::HandOffFields::Campos &c) { c.vReiniciaThread = false; });
        ControlaExecucao(false);
        return;
    }
    std::unique_ptr<automation::TThreadLeitura> nova;
    try {
        nova = std::make_unique<automation::TThreadLeitura>(*this);
    } catch (const Abort &) {
        // When the constructor throws Abort, it has already warned the user, so the window stays
        // stopped.
        return;  // the set-up said why
    }
    // Ownership passes to Qt: the thread deletes itself after finishing, and threads_ holds a
    // QPointer so pararThreads skips it once it is gone.
    ThreadLeitura_ = nova.release();
    threads_.append(ThreadLeitura_);
    connect(ThreadLeitura_, &QThread::finished, ThreadLeitura_, &QObject::deleteLater);
    ControlaExecucao(true);
}

void TF_ProducaoAutomatizada::ControlaExecucao(bool iniciar)
{
    // Read from the current thread, so the vendor stays the one the run was set up with even if
    // the line changes later.
    const QString fornecedor = ThreadLeitura_ ? ThreadLeitura_->vEsteira : QString();
    if (iniciar) {
        // Each start clears the previous run's error flag and copies the restart checkbox into the
        // hand-off fields.
        campos_.alterar([this](automation::HandOffFields::Campos &c) {
            c.vErroThread = false;
            c.vReiniciaThread = cbReiniciaThread->isChecked();
        });
        edtprogresso->setText(QStringLiteral("Aguardando a pesagem..."));
        btnInicio->setText(kParar);
        pintarPainel(kVermelho204, true);
        if (fornecedor == kAsuan)
            TimerThread->start();
        if (ThreadLeitura_) {
            ThreadLeitura_->LimpaVariaveis();
            // A null configuration value becomes 0.
            const db::Value rendimento = ValorConfiguracao(QStringLiteral("utiliza_rendimento"));
            ThreadLeitura_->utiliza_rendimento = rendimento.isNull() ? db::Value(0) : rendimento;
            ThreadLeitura_->idioma = 0;
            // A thread that has already finished is never started again; a new run needs a new
            // thread from btnInicioClick.
            if (!ThreadLeitura_->isRunning() && !ThreadLeitura_->isFinished())
                ThreadLeitura_->start();
        }
        DBLookupComboBox1->setEnabled(false);
        cxDateEdit1->setEnabled(false);
        return;
    }
    edtprogresso->setText(kParado);
    btnInicio->setText(kIniciar);
    pintarPainel(kVerde, true);
    if (fornecedor == kAsuan)
        TimerThread->stop();
    if (ThreadLeitura_) {
        // Zero goes to the write tag before DesconectarThread, because DesconectarThread removes
        // the tags and the connection the write needs.
        if (fornecedor == kAsuan)
            ThreadLeitura_->EscreveTag(ThreadLeitura_->itemEscrita, QStringLiteral("0"));
        // Guarded so that disconnecting and terminating happen once per thread.
        if (!ThreadLeitura_->Terminated()) {
            ThreadLeitura_->DesconectarThread();
            ThreadLeitura_->Terminate();
        }
        Monitoragem(QStringLiteral("Finalizando Processo"));
    }
    DBLookupComboBox1->setEnabled(true);
    cxDateEdit1->setEnabled(true);
    AtualizaBotaoInicio();
}

// Restarts an "Asuan" run. The first click stops it, since the text is "Parar", and sets the text
// to "Iniciar". The second click then builds a new thread and starts it, which restarts this timer
// for another 25 minutes. If the new set-up throws Abort, the run stays stopped.
void TF_ProducaoAutomatizada::TimerThreadTimer()
{
    btnInicioClick();
    btnInicioClick();
}

// The progress text always returns to "Parado", but the run is fully stopped only when the thread
// flagged an error.
void TF_ProducaoAutomatizada::ExecutarDepoisThread()
{
    edtprogresso->setText(kParado);
    if (campos_.erroThread())
        ControlaExecucao(false);
}

// canClose is never changed, so closing always goes ahead.
void TF_ProducaoAutomatizada::FormClose(bool &canClose)
{
    Q_UNUSED(canClose);
    // A window shown cannot lose its close icon without being hidden (which ends a modal
    // window): closing it while running stops the run first, as the stop button does.
    if (btnInicio->text() == kParar)
        ControlaExecucao(false);
    // Covers a thread still alive when the button no longer read "Parar". ThreadLeitura_ is
    // cleared, but threads_ keeps the thread so the destructor still waits for it.
    if (ThreadLeitura_ && !ThreadLeitura_->Terminated()) {
        ThreadLeitura_->DesconectarThread();
        ThreadLeitura_->Terminate();
    }
    ThreadLeitura_ = nullptr;
}

void TF_ProducaoAutomatizada::ExecutaBotaoAtualizar()
{
    MainTable->close();
    // The date goes in as a day count, and with no current line the line id is 0.
    MainTable->param(QStringLiteral("data_criacao")).setAsDateTime(toDayCount(cxDateEdit1->date()));
    MainTable->param(QStringLiteral("id_linha_producao"))
        .setAsInteger(Q_Empresa->isActive() && !Q_Empresa->isEmpty() ? Q_Empresa->field(QStringLiteral("id_linha_producao")).asInteger() : 0);
    MainTable->open();
}

// Empty when the station has no parameter row.
QString TF_ProducaoAutomatizada::portaImpressora() const
{
    return Q_ParametrosProducao->isActive() && !Q_ParametrosProducao->isEmpty()
        ? Q_ParametrosProducao->field(QStringLiteral("PORTA_IMPRESSORA_1")).asString()
        : QString();
}

// nullopt when the current line has no process loaded.
std::optional<automation::ProcessoAtual> TF_ProducaoAutomatizada::processoAtual() const
{
    if (!Q_Processo->isActive() || Q_Processo->isEmpty())
        return std::nullopt;
    automation::ProcessoAtual p;
    p.ID_PROCESSO = Q_Processo->field(QStringLiteral("ID_PROCESSO")).asFloat();
    p.CODIGO_ALMOXARIFADO = Q_Processo->field(QStringLiteral("CODIGO_ALMOXARIFADO")).asFloat();
    p.AGRUPAR = Q_Processo->field(QStringLiteral("AGRUPAR")).asString();
    p.POSSUI_PROCESSO_IRMAO = Q_Processo->field(QStringLiteral("POSSUI_PROCESSO_IRMAO")).asInteger();
    return p;
}

void TF_ProducaoAutomatizada::mostrarProgresso(const QString &texto)
{
    edtprogresso->setText(texto);
}

void TF_ProducaoAutomatizada::Monitoragem(const QString &texto)
{
    if (!cbMonitorar->isChecked())
        return;
    // Each line is stamped as day/month/year hours:minutes:seconds:milliseconds.
    mmMonitorar->appendPlainText(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss:zzz")) + QStringLiteral(": ")
                                 + texto);
}

void TF_ProducaoAutomatizada::limparMonitoragem()
{
    mmMonitorar->clear();
}

// With no current line, the default-constructed LinhaEscolhida is returned unchanged.
automation::LinhaEscolhida TF_ProducaoAutomatizada::linhaEscolhida() const
{
    automation::LinhaEscolhida l;
    if (!Q_Empresa->isActive() || Q_Empresa->isEmpty())
        return l;
    l.id_linha_producao = Q_Empresa->field(QStringLiteral("id_linha_producao")).asInteger();
    l.codigo_empresa = Q_Empresa->field(QStringLiteral("codigo_empresa")).asInteger();
    l.descricao = Q_Empresa->field(QStringLiteral("descricao")).asString();
    l.FORNECEDOR_ESTEIRA_AUTOMAT = Q_Empresa->field(QStringLiteral("FORNECEDOR_ESTEIRA_AUTOMAT")).asString();
    l.imprime_etiqueta_erro = Q_Empresa->field(QStringLiteral("imprime_etiqueta_erro")).asInteger();
    l.timeout_pesagem = Q_Empresa->field(QStringLiteral("timeout_pesagem")).asInteger();
    l.host_automatizacao = Q_Empresa->field(QStringLiteral("host_automatizacao")).asString();
    l.port_automatizacao = Q_Empresa->field(QStringLiteral("port_automatizacao")).asInteger();
    return l;
}

QString TF_ProducaoAutomatizada::nomeEstacao() const
{
    return edtestacao->text();
}

// --- the table of error codes ------------------------------------------------------------------

void TF_ProducaoAutomatizada::buildListError()
{
    // Built only on the first request for the table and reused afterwards. Header, detail and
    // footer bands all read Q_ListError.
    ppRListError = new print::BandedReport(this);
    ppRListError->setObjectName(QStringLiteral("ppRListError"));
    ppRListError->setTitle(QStringLiteral("Tabela de Erros do PLC / ERP"));
    ppRListError->setDataset(Q_ListError);
    // The band width lets the title and the last column stretch to the right edge.
    const int largura = ppRListError->bandWidth();

    print::ReportBand *cabecalho = ppRListError->addBand(QStringLiteral("ppHeaderBand1"), print::BandType::PageHeader, 96);
    auto *logo = new print::ReportImage(cabecalho, QStringLiteral("ppImage1"));
    logo->setWidth(120);
    logo->setHeight(60);
    logo->setStretch(true);
    auto *titulo = new print::ReportLabel(cabecalho, QStringLiteral("ppLabel1"), ppRListError->title());
    QFont grande = titulo->font();
    grande.setPointSize(14);
    grande.setBold(true);
    titulo->setFont(grande);
    titulo->setLeft(130);
    titulo->setTop(20);
    titulo->setWidth(largura - 130);
    titulo->setHeight(26);
    const struct {
        const char *nome;
        const char *titulo;
        int esquerda;
        int largura;
    } colunas[] = {{"ppCodigo", "Código DataMatrix", 0, 110}, {"ppDescricao", "Descrição do Erro", 115, 330}, {"ppExemplo", "", 450, 0}};
    for (const auto &c : colunas) {
        auto *l = new print::ReportLabel(cabecalho, QString::fromLatin1(c.nome), QString::fromUtf8(c.titulo));
        QFont negrito = l->font();
        negrito.setBold(true);
        l->setFont(negrito);
        l->setLeft(c.esquerda);
        l->setTop(74);
        l->setWidth(c.largura > 0 ? c.largura : largura - c.esquerda);
    }

    print::ReportBand *detalhe = ppRListError->addBand(QStringLiteral("ppDetailBand1"), print::BandType::Detail, 36);
    auto *codigo = new print::ReportDBText(detalhe, QStringLiteral("ppDBCodigo"), Q_ListError, QStringLiteral("CODIGO"));
    codigo->setWidth(110);
    auto *descricao = new print::ReportDBText(detalhe, QStringLiteral("ppDBDescricao"), Q_ListError, QStringLiteral("DESCRICAO"));
    descricao->setLeft(115);
    descricao->setWidth(330);
    descricao->setWordWrap(true);
    // LABEL1 and LABEL2 share one column: LABEL1 at the top of the row, LABEL2 18 units below it.
    for (const char *campo : {"LABEL1", "LABEL2"}) {
        auto *t = new print::ReportDBText(detalhe, QStringLiteral("ppDB%1").arg(QLatin1String(campo)), Q_ListError, QString::fromLatin1(campo));
        QFont negrito = t->font();
        negrito.setBold(true);
        t->setFont(negrito);
        t->setLeft(450);
        t->setTop(qstrcmp(campo, "LABEL1") == 0 ? 0 : 18);
        t->setWidth(largura - 450);
    }

    print::ReportBand *rodape = ppRListError->addBand(QStringLiteral("ppFooterBand1"), print::BandType::PageFooter, 24);
    auto *pagina = new print::ReportSysData(rodape, QStringLiteral("ppSystemVariable1"), print::ReportSysData::Data::PageNumber);
    pagina->setTop(6);
    auto *momento = new print::ReportSysData(rodape, QStringLiteral("ppSystemVariable2"), print::ReportSysData::Data::DateTime);
    momento->setTop(6);
    momento->setAlignToBand(true);
    momento->setAlignment(print::Alignment::Right);
    momento->setWidth(160);

    // The company's logo, once, before the first print; a logo that cannot be read is left out.
    ppRListError->beforePrint = [logo, carregado = false]() mutable {
        if (carregado)
            return;
        carregado = true;
        logo->setPicture(LogotipoEmpresa());
    };
}

void TF_ProducaoAutomatizada::btnTabelaErrosClick()
{
    // The query is reopened on every click so the table shows the current error list even when the
    // report already exists.
    Q_ListError->close();
    Q_ListError->open();
    if (!ppRListError)
        buildListError();
    // The preview is owned here and destroyed when this method returns, while the report stays
    // with the window.
    auto preview = std::make_unique<TF_Preview>(this);
    preview->Execute(ppRListError);
}

}  // namespace korva

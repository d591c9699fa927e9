/*
 * Runs one label job on a thread of its own: for each label it draws a box number, prints the main
 * layout and, when that worked, the secondary one, then moves progress and status on, reopens the
 * caller's datasets and flashes the confirmation panel. A layout with NOVO_LAYOUT 1 goes to the
 * ZPL template printer; any other layout has its field records turned into SQL expressions around
 * the data query, and the rows become lines of a print file sent whole to the spooler or a port.
 * Every step on a control goes through Sincronizar, and the run leaves its printed count, failure
 * text and finished flag in the LabelJob state it shares with its handle.
 */
#include "labels/U_GeraEtiquetaProducao.h"

#include "host/database_helpers.h"
#include "labels/U_EtiquetaZPL.h"
#include "labels/box_numbering.h"
#include "labels/label_messages.h"
#include "labels/label_parameters.h"
#include "labels/layout_texts.h"
#include "labels/print_file.h"
#include "labels/print_lock.h"
#include "labels/printer_port.h"
#include "platform/core/ansi_text.h"
#include "platform/core/failure_handler.h"
#include "platform/db/query.h"
#include "platform/print/print_spooler.h"
#include "platform/print/text_printer.h"
#include "platform/ui/ui_thread.h"

#include <QDebug>
#include <QFileInfo>
#include <QRegularExpression>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <thread>

namespace korva::labels {

namespace {

// One confirmation time for the whole process, shared by every run; atomic because the setter and
// the run threads reach it from different threads.
std::atomic<long long> &confirmationMs()
{
    static std::atomic<long long> ms{800};
    return ms;
}

// Appended once after a print file's joined text when it is written to a port.
const QByteArray kLineBreak = QByteArrayLiteral("\r\n");

// Trims as the system's texts are trimmed: every character up to the blank at both ends.
QString trimmedLine(const QString &line)
{
    // Every code unit at or below 0x20 counts as blank, control characters included: "\t AB \r"
    // gives "AB".
    qsizetype begin = 0, end = line.size();
    while (begin < end && line[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && line[end - 1].unicode() <= 0x20)
        --end;
    return line.mid(begin, end - begin);
}

// x as an SQL string literal.
QString literal(const QString &x)
{
    // Inner quotes are doubled, so O'Neil becomes 'O''Neil'.
    return u'\'' + QString(x).replace(u'\'', QLatin1String("''")) + u'\'';
}

// A result column's name as an SQL identifier of the data query.
QString identifier(const QString &x)
{
    // Quoting keeps the column name's case and characters as the data query returns them; inner
    // double quotes are doubled.
    return u'"' + QString(x).replace(u'"', QLatin1String("\"\"")) + u'"';
}

// The layout record a render column belongs to: its alias up to the first '_' (the data
// layer may tell equal aliases apart by a suffix).
QString recordKey(const QString &columnName)
{
    // MontarCampoLayout names every field of record order N "X" + N (plus "UNICODE"), so "X2_1"
    // and "X2" both give "X2" and fall on one line.
    const qsizetype underscore = columnName.indexOf(u'_');
    return underscore < 0 ? columnName : columnName.left(underscore);
}

// The lines of a print file joined without separators, as a port receives them.
QByteArray joinedLines(const QByteArray &content)
{
    // Every CR and LF is dropped, so "AB\r\nCD\r\n" becomes "ABCD".
    QByteArray joined;
    joined.reserve(content.size());
    for (const char c : content) {
        if (c != '\r' && c != '\n')
            joined += c;
    }
    return joined;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Creation and the run

LabelJob TGeraEtiquetaTesteira::CriarEtq(const TEtiqueta &etq, bool etqInterna)
{
    // The handle and the thread share state_; the handle exists before the thread starts, so
    // nothing the run writes to the state comes before it.
    auto thread = std::unique_ptr<TGeraEtiquetaTesteira>(new TGeraEtiquetaTesteira(etq, etqInterna));
    LabelJob job(thread->state_);
    LabelJob::track(thread->state_);
    // The thread owns the object from here and releases it when the run ends.
    std::thread([self = std::move(thread)] { self->Execute(); }).detach();
    return job;
}

TGeraEtiquetaTesteira::TGeraEtiquetaTesteira(const TEtiqueta &etq, bool etqInterna)
    : etiqueta(etq), state_(std::make_shared<LabelJob::State>())
{
    // Internal-label work is off in the copy unless asked for: the extra-parameters dataset is
    // dropped and both internal flags are cleared.
    if (!etqInterna) {
        etiqueta.Q_ParametrosAdicionais = nullptr;
        etiqueta.atualizarQuantidadeEtiquetasInternasImpressas = false;
        etiqueta.etiquetaInterna = false;
    }
    // A blank database name falls back to "data_base", the name every query of this run uses.
    dataBaseNameThread = etiqueta.dataBaseName.trimmed();
    if (dataBaseNameThread.isEmpty())
        dataBaseNameThread = QStringLiteral("data_base");
}

TGeraEtiquetaTesteira::~TGeraEtiquetaTesteira() = default;

void TGeraEtiquetaTesteira::setConfirmationTime(std::chrono::milliseconds time)
{
    confirmationMs() = time.count();
}

std::chrono::milliseconds TGeraEtiquetaTesteira::confirmationTime()
{
    return std::chrono::milliseconds(confirmationMs().load());
}

bool TGeraEtiquetaTesteira::stopRequested() const
{
    // The same stop source's token also cancels the UI steps and the confirmation wait.
    return state_->stop.stop_requested();
}

void TGeraEtiquetaTesteira::Execute()
{
    // Deferred, so a spool run never takes the lock; owns_lock below tells whether this run holds
    // it.
    std::unique_lock<PrintLock> printLock(PrintLock::instance(), std::defer_lock);
    try {
        // A run that writes to a port itself keeps every other such run off the printers
        // until its last label is out.
        if (!etiqueta.usaSpoolImpressora)
            printLock.lock();
        // Resets the counter and forces at least one label before the progress bar gets its
        // maximum.
        IniciarProcesso();
        // A stop request is checked only between labels; a label already started is finished.
        for (int label = 1; label <= etiqueta.qtdEtiquetas && !stopRequested(); ++label) {
            ++etiqueta.iteracaoEtiquetas;
            // "ISENTO" in any ASCII case keeps that number for every label; otherwise a given
            // number serves only the first label. With three labels and "123", label 1 prints 123
            // and labels 2 and 3 draw new numbers.
            if (upperAscii(etiqueta.numeroCaixa) != QLatin1String("ISENTO") && (etiqueta.numeroCaixa.isEmpty() || label > 1))
                etiqueta.numeroCaixa = GeraNumeroCaixa();
            // retornoValidacaoTesteira is true while the label prints and afterwards takes
            // validouEtq.
            validouEtq = true;
            etiqueta.retornoValidacaoTesteira = true;
            // The secondary layout is tried only when the main one returned true; with
            // imprimeTesteira off no layout is printed.
            if (etiqueta.imprimeTesteira && ImprimirLayout(false))
                ImprimirLayout(true);
            etiqueta.retornoValidacaoTesteira = validouEtq;

            AvancarProgresso();
            AtualizarStatus();
            ReabrirConsultas();
            // After a secondary layout, etiquetaImpressa holds that layout's result, so the count
            // follows the last layout tried.
            if (etiqueta.imprimeTesteira && etiquetaImpressa) {
                std::lock_guard lock(state_->mutex);
                ++state_->printed;
            }
            // A label that was not meant to print still gets the flash and the wait; a failed
            // print skips them and marks validation false.
            if (etiquetaImpressa || !etiqueta.imprimeTesteira)
                PiscarConfirmacao();
            else
                etiqueta.retornoValidacaoTesteira = false;
        }
    } catch (const Abort &) {
        // A missing layout: its message was shown, the run ends here.
        std::lock_guard lock(state_->mutex);
        // The Abort comes from ImprimirLayout after its message was shown; it ends every remaining
        // label, not just this one.
        state_->failure = QStringLiteral("Layout não localizado");
    } catch (...) {
        // Anything else ends the run too; the operator is told, so that a box without its
        // label does not go unnoticed.
        const QString message = failureMessage(std::current_exception());
        qWarning().noquote() << "Geração de etiquetas interrompida:" << message;
        {
            std::lock_guard lock(state_->mutex);
            state_->failure = message;
        }
        Mensagem(message, 20, true);
    }
    // Released before finished is set, so a waiter woken by the notification finds the printers
    // free.
    if (printLock.owns_lock())
        printLock.unlock();
    {
        std::lock_guard lock(state_->mutex);
        state_->finished = true;
    }
    // Notified after the mutex is released; waiters see finished true together with any failure
    // text.
    state_->ended.notify_all();
}

void TGeraEtiquetaTesteira::IniciarProcesso()
{
    etiqueta.iteracaoEtiquetas = 0;
    IniciarStatus();
    if (etiqueta.qtdEtiquetas <= 0)
        etiqueta.qtdEtiquetas = 1;
    IniciarBarraProgresso();
}

QString TGeraEtiquetaTesteira::GeraNumeroCaixa()
{
    // The factory code that comes with the number is kept for the barcode.
    const BoxNumber number = nextBoxNumber(dataBaseNameThread, etiqueta.idLinhaProducao);
    etiqueta.codigoFabricaCodBar = number.codigoFabrica;
    return number.numero;
}

// ---------------------------------------------------------------------------------------
// Layouts

bool TGeraEtiquetaTesteira::ImprimirLayout(bool segunda)
{
    double idLayout = etiqueta.idLayoutImpressao;
    if (segunda) {
        // Truncated first, so an id of 0.5 counts as no secondary layout; that case counts as
        // printed.
        if (std::trunc(etiqueta.idLayoutImpressaoSecundaria) <= 0) {
            etiquetaImpressa = true;  // no second layout: nothing to print
            return true;
        }
        idLayout = etiqueta.idLayoutImpressaoSecundaria;
    }
    db::Query layout(dataBaseNameThread);
    layout.sql() = QStringList{
        QStringLiteral("SELECT /*PRG #8214*/ L.ID_LAYOUT_EXP, L.DESCRICAO, L.PREFIXO, L.EXTENSAO, L.TIPO, L.ID_IDIOMA, L.SQL, L.ATIVO,"),
        QStringLiteral("       NVL(L.NOVO_LAYOUT, 0) NOVO_LAYOUT"),
        QStringLiteral("  FROM KORVA_VEN.LAYOUT_EXP L"),
        QStringLiteral(" WHERE L.ID_LAYOUT_EXP = :ID_LAYOUT")};
    layout.param(QStringLiteral("ID_LAYOUT")).setAsFloat(idLayout);
    layout.open();
    // A missing layout shows its message and throws Abort, which only Execute catches.
    if (layout.isEmpty()) {
        Mensagem(QStringLiteral("Verifique a existência do Layout Informado(%1)!").arg(layoutIdText(idLayout)), 20, true);
        throw Abort();
    }
    const QString sql = layout.field(QStringLiteral("SQL")).asString();
    // NOVO_LAYOUT is 0 when null; ATIVO nonzero means the layout is active. The result is kept in
    // etiquetaImpressa for Execute.
    etiquetaImpressa = layout.field(QStringLiteral("NOVO_LAYOUT")).asInteger() == 1
        ? ImprimirLayoutModelo(idLayout, sql)
        : ImprimirLayoutLinhas(idLayout, layout.field(QStringLiteral("DESCRICAO")).asString(), sql,
                               layout.field(QStringLiteral("ATIVO")).asInteger() != 0);
    return etiquetaImpressa;
}

bool TGeraEtiquetaTesteira::ImprimirLayoutModelo(double idLayout, const QString &sqlLayout)
{
    // The layout's query tells which parameters it uses; the print routine gives those.
    db::Query uses(dataBaseNameThread);
    // This query is never opened: it only parses the layout SQL so its parameter names can be
    // asked for.
    uses.sql().setText(sqlLayout);
    TParametrosEtiquetaList parametros;
    for (const db::Param &param : uses.params()) {
        if (auto value = labelParameter(param.name(), etiqueta, LayoutPath::Template))
            parametros.Add(std::move(*value));
    }
    try {
        // An empty resolution lets the station's setting choose the template; any failure becomes
        // a message and false, and the run goes on.
        return parametros.ImprimirEtiquetaZPL(etiqueta.portaImpressora, etiqueta.sqlFixaImpressao, {}, idLayout);
    } catch (...) {
        Mensagem(failureMessage(std::current_exception()), 20, true);
        return false;
    }
}

bool TGeraEtiquetaTesteira::ImprimirLayoutLinhas(double idLayout, const QString &descricao, const QString &sqlLayout, bool ativo)
{
    const QString id = layoutIdText(idLayout);
    bool impressa = false;
    // Tells the code after the try whether the print file may be sent.
    bool arquivoPronto = false;  // every line of the label is in the print file
    std::unique_ptr<PrintFile> arquivo;
    try {
        // The print file is created from the box number before anything is rendered.
        arquivo = std::make_unique<PrintFile>(etiqueta.numeroCaixa);
        if (!ativo) {
            Mensagem(QStringLiteral("O Layout Informado(%1) encontra-se inativo! Por favor, verifique!").arg(id), 20, true);
            // This Abort is caught by this method's own catch, which adds the print-error message
            // and returns false; the run continues.
            throw Abort();
        }

        db::Query dados(dataBaseNameThread);
        // A non-blank fixed SQL replaces the layout's data query; its parameters are bound from
        // the label in the same way.
        dados.sql().setText(etiqueta.sqlFixaImpressao.trimmed().isEmpty() ? sqlLayout : etiqueta.sqlFixaImpressao);
        for (db::Param &param : dados.params()) {
            if (auto value = labelParameter(param.name(), etiqueta, LayoutPath::Lines))
                bindParameter(param, *value);
        }
        dados.open();

        db::Query campos(dataBaseNameThread);
        // Fields come ordered by record then field order, so the expressions come in print order.
        campos.sql() = QStringList{
            QStringLiteral("select /*PRG #8214*/ r.ordem ordem_registro, l.ID_LAYOUT_EXP_CAMPO, l.ID_LAYOUT_EXP_REGISTRO, l.ORDEM,"),
            QStringLiteral("       l.TIPO, l.FORMATO, l.TAMANHO, l.CONTEUDO, l.NOME, l.ELIMINA_ESPACO_VAZIO, r.FIXO"),
            QStringLiteral("  from KORVA_VEN.LAYOUT_EXP_CAMPO l"),
            QStringLiteral("  join korva_ven.layout_exp_registro r on r.id_layout_exp_registro = l.id_layout_exp_registro"),
            QStringLiteral(" where r.id_layout_exp = :id_layout_exp"),
            QStringLiteral(" order by r.ordem, l.ordem")};
        campos.param(QStringLiteral("id_layout_exp")).setAsFloat(idLayout);
        campos.open();
        QStringList expressoes;
        for (campos.first(); !campos.eof(); campos.next())
            MontarCampoLayout(campos, dados, expressoes);

        db::Query render(dataBaseNameThread);
        // With no field records each data row gives one NULL column, so the row count still
        // follows the data query.
        render.sql().setText(expressoes.isEmpty()
                                 ? QStringLiteral("SELECT NULL LINHA FROM (") + dados.sqlText() + u')'
                                 : QStringLiteral("SELECT ") + expressoes.join(QStringLiteral(", ")) + u'\r'
                                     + QStringLiteral("   FROM (") + dados.sqlText() + u')');
        // The render text embeds the data query, so it carries the same parameter names; each
        // takes that parameter's type and value.
        for (db::Param &param : render.params()) {
            if (const db::Param *given = dados.findParam(param.name())) {
                param.setDataType(given->dataType());
                param.setValue(given->value());
            }
        }
        render.open();
        // No rows: a message lists the parameters, nothing is written, and the label counts as not
        // printed.
        if (render.isEmpty()) {
            Mensagem(unprintedLabelText(idLayout, dados.params()), 20, true);
        } else if (Impressaodll) {
            QString texto;
            for (render.first(); !render.eof(); render.next()) {
                for (int c = 0; c < render.fieldCount(); ++c) {
                    const db::Field field = render.field(c);
                    texto += field.fieldName().contains(QLatin1String("UNICODE"))
                        ? HexParaTexto(field.asString().toLatin1())
                        : field.asString();
                }
            }
            EnviarImpressora(texto, etiqueta.portaImpressora);
            impressa = true;
        } else {
            // A new line starts wherever the record key changes: columns X1, X1_1, X2 give one
            // line from the first two and one from the third, each trimmed.
            for (render.first(); !render.eof(); render.next()) {
                QString linha;
                QString registro;
                for (int c = 0; c < render.fieldCount(); ++c) {
                    const db::Field field = render.field(c);
                    const QString key = recordKey(field.fieldName());
                    if (c > 0 && key != registro) {
                        arquivo->writeLine(trimmedLine(linha));
                        linha.clear();
                    }
                    linha += field.asString();
                    registro = key;
                }
                arquivo->writeLine(trimmedLine(linha));
            }
            // Closed first so the whole label is in the file before it counts as ready.
            arquivo->close();
            arquivoPronto = true;
        }
    } catch (...) {
        Mensagem(QStringLiteral("Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\r%1 - %2!\r\r%3")
                     .arg(id, descricao, failureMessage(std::current_exception())),
                 9, true);
        impressa = false;
    }

    // Layout use is recorded even when printing failed, for every nonzero id.
    if (idLayout != 0)
        RegistraUsoLayout(dataBaseNameThread, idLayout);
    // Only a complete print file goes to the printer: a label cut short by an error is
    // never printed.
    if (!Impressaodll && arquivoPronto) {
        // ImprimirArquivoSpool returns 0 on success, while ImprimirArquivoPorta returns true on
        // error, hence the negation.
        impressa = etiqueta.usaSpoolImpressora ? ImprimirArquivoSpool(arquivo->path(), {}) == 0
                                               : !ImprimirArquivoPorta(arquivo->path(), etiqueta.portaImpressora);
    }
    arquivo.reset();
    // Impressaodll is a member, so it is cleared here for the next layout to start in line mode.
    Impressaodll = false;
    return impressa;
}

void TGeraEtiquetaTesteira::MontarCampoLayout(db::Query &campo, db::Query &dados, QStringList &expressoes)
{
    const QString tipo = campo.field(QStringLiteral("TIPO")).asString();
    const QString C = campo.field(QStringLiteral("CONTEUDO")).asString();
    // FORMATO becomes a literal for TO_CHAR; TAMANHO goes into RPAD unquoted.
    const QString F = literal(campo.field(QStringLiteral("FORMATO")).asString());
    const QString W = campo.field(QStringLiteral("TAMANHO")).asString();
    const QString N = campo.field(QStringLiteral("ORDEM_REGISTRO")).asString();
    const bool fixo = campo.field(QStringLiteral("FIXO")).asInteger() == 1;
    const bool elimina = campo.field(QStringLiteral("ELIMINA_ESPACO_VAZIO")).asInteger() == 1;
    // TIPO "V" reads a data column, "U" reads one holding hex text; any other type prints CONTEUDO
    // as a constant.
    const bool unicode = tipo == QLatin1String("U");
    if (unicode)
        Impressaodll = true;

    // The field's text in SQL, and what is padded to its width in a fixed record.
    QString text, padded;
    // One alias per record: fields of record order 2 are all "X2" ("X2UNICODE" for type "U").
    QString alias = u'X' + N;
    if (tipo != QLatin1String("V") && !unicode) {
        text = padded = literal(C);
    } else {
        alias += unicode ? QStringLiteral("UNICODE") : QString();
        const QString column = identifier(C);
        // The type comes from the data query's column named by CONTEUDO, so dados must already be
        // open.
        switch (dados.field(C).dataType()) {
        case db::FieldType::Integer:
        case db::FieldType::Float:
            // Comma as decimal and dot as group separator; TRIM removes the sign blank TO_CHAR
            // puts in front, so 1234.5 in '9G999D99' pads from "1.234,50".
            text = QStringLiteral("TO_CHAR(%1, %2, 'NLS_NUMERIC_CHARACTERS='',.''')").arg(column, F);
            padded = QStringLiteral("TRIM(%1)").arg(text);
            break;
        case db::FieldType::DateTime:
            text = padded = QStringLiteral("TO_CHAR(%1 , %2)").arg(column, F);
            break;
        case db::FieldType::String:
        case db::FieldType::Memo:
            text = padded = column;
            break;
        default:
            // No expression is added, so the field leaves no column in the render.
            return;  // a column of another type prints nothing
        }
    }
    // A fixed record pads to TAMANHO: 'AB' at 5 becomes 'AB   '. ELIMINA_ESPACO_VAZIO wins over
    // fixed and trims instead.
    if (fixo && !elimina)
        expressoes << QStringLiteral(" RPAD(%1, %2) AS %3").arg(padded, W, alias);
    else if (elimina)
        expressoes << QStringLiteral(" TRIM(%1) AS %2").arg(text, alias);
    else
        expressoes << QStringLiteral(" %1 AS %2").arg(text, alias);
}

// ---------------------------------------------------------------------------------------
// Print files

bool TGeraEtiquetaTesteira::ImprimirArquivoPorta(const QString &arquivo, const QString &porta)
{
    // Returns true when the label was not sent; a missing file counts as an error with no message.
    bool erro = false;
    if (!QFileInfo::exists(arquivo))
        return true;
    const auto falha = [&](const QString &texto) {
        Mensagem(texto, 20, true);
        erro = true;
    };
    const QString nome = u'"' + arquivo + u'"';
    QByteArray texto;
    QFile file(arquivo);
    if (!file.open(QIODevice::ReadOnly)) {
        falha(QStringLiteral("Problemas ao acessar o arquivo de impressão %1!").arg(nome));
    } else {
        const QByteArray content = file.readAll();
        if (file.error() != QFileDevice::NoError)
            falha(QStringLiteral("Problemas ao ler o arquivo de impressão %1!").arg(nome));
        // A partial read is still sent, while erro stays true.
        texto = joinedLines(content);  // what was read is still sent
    }
    // A file holding only line breaks sends nothing and returns whether reading failed.
    if (texto.isEmpty())
        return erro;

    const QString anything = QStringLiteral("Problemas ao abrir conexão com a porta %1 da impressora !").arg(porta);
    if (porta.compare(QLatin1String("GENERIC"), Qt::CaseInsensitive) == 0) {
        // The port name itself is the fragment, so the first spooler printer whose name holds
        // "generic" in any case gets the document.
        if (!EnviarSpoolRaw(porta, fromAnsi(texto)))
            falha(anything);
        return erro;
    }
    try {
        // PRN and TSPRN go to the current printer's text device; their failures fall to the
        // std::exception handler below.
        if (porta == QLatin1String("TSPRN") || porta == QLatin1String("PRN")) {
            print::TextPrinter::print(fromAnsi(texto), print::PrintSpooler::currentPrinter());
            return erro;
        }
        PrinterPort port(porta);
        // The joined bytes go out as read, followed by one CR LF.
        port.write(texto + kLineBreak);
        port.close();
    } catch (const PrinterPort::Error &e) {
        qWarning().noquote() << "Arquivo de impressão não enviado à porta" << porta << ":" << e.what();
        switch (e.step()) {
        case PrinterPort::Step::Open: falha(QStringLiteral("Problemas ao abrir a porta %1 da impressora !").arg(porta)); break;
        case PrinterPort::Step::Write: falha(QStringLiteral("Problemas ao enviar dados para a impressora !")); break;
        case PrinterPort::Step::Close: falha(QStringLiteral("Problemas ao fechar a conexão com a impressora !")); break;
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << "Arquivo de impressão não enviado à porta" << porta << ":" << e.what();
        falha(anything);
    }
    return erro;
}

// Returns 0 when the document was scheduled, otherwise the spool error code; each stage has its
// own message, the later ones with the code shown.
int TGeraEtiquetaTesteira::ImprimirArquivoSpool(const QString &arquivo, const QString &impressora)
{
    // An empty printer name means the process's current printer.
    const QString printer = impressora.isEmpty() ? print::PrintSpooler::currentPrinter() : impressora;
    const auto falha = [this](const QString &texto, int code) {
        Mensagem(texto, 9, true);
        return code;
    };
    const auto tecnico = [](const QString &texto, int code) {
        return texto + QStringLiteral("\r\rCódigo Técnico do Erro => ") + QString::number(code);
    };
    std::unique_ptr<print::SpoolJob> job;
    try {
        job = std::make_unique<print::SpoolJob>(printer);
    } catch (const print::SpoolError &e) {
        qWarning().noquote() << "Impressora" << printer << ":" << e.text();
        return falha(QStringLiteral("Impressora Padrão não localizada !\rCaso não exista impressora Padrão Instale uma ou use "
                                    "impressão diretamente para porta da Impressora selecionando por exemplo a porta \"LPT1\"!"),
                     e.code());
    }
    try {
        job->create(QFileInfo(arquivo).fileName());
    } catch (const print::SpoolError &e) {
        return falha(tecnico(QStringLiteral("Problemas ao adicionar a impressão na fila de Impressão!"), e.code()), e.code());
    }
    try {
        QFile file(arquivo);
        // File failures become SpoolErrors with errno codes so they take the transfer message.
        if (!file.open(QIODevice::ReadOnly))
            throw print::SpoolError(ENOENT, file.errorString());
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw print::SpoolError(EIO, file.errorString());
        job->write(bytes);
    } catch (const print::SpoolError &e) {
        return falha(tecnico(QStringLiteral("Problemas ao transferir dados da impressão para fila de Impressão!"), e.code()),
                     e.code());
    }
    try {
        job->finish();
    } catch (const print::SpoolError &e) {
        return falha(tecnico(QStringLiteral("Problemas ao escalonar impressão na fila de Impressão!"), e.code()), e.code());
    }
    return 0;
}

// ---------------------------------------------------------------------------------------
// Steps on the user-interface thread

bool TGeraEtiquetaTesteira::Sincronizar(const std::function<void()> &step)
{
    // The step runs on the user-interface thread while this thread waits; a stop request cancels
    // it through the job's token.
    return ui::runOnUiThread(step, state_->stop.get_token());
}

void TGeraEtiquetaTesteira::IniciarStatus()
{
    if (StatusBar *bar = etiqueta.BarraStatus) {
        // Shown before any label prints, so it reads "1 de N" as the label under way.
        const QString text = QStringLiteral("Etiquetas : 1 de %1").arg(etiqueta.qtdEtiquetas);
        Sincronizar([bar, text] {
            bar->clearPanelsToSimpleText();
            bar->setSimpleText(text);
        });
    }
}

void TGeraEtiquetaTesteira::IniciarBarraProgresso()
{
    if (ProgressGauge *gauge = etiqueta.BarraProgressao) {
        const int maximum = etiqueta.qtdEtiquetas;
        Sincronizar([gauge, maximum] {
            gauge->setMaxValue(maximum);
            gauge->setProgress(0);
        });
    }
}

void TGeraEtiquetaTesteira::AvancarProgresso()
{
    if (ProgressGauge *gauge = etiqueta.BarraProgressao)
        Sincronizar([gauge] { gauge->setProgress(gauge->progress() + 1); });
}

void TGeraEtiquetaTesteira::AtualizarStatus()
{
    if (StatusBar *bar = etiqueta.BarraStatus) {
        const QString text = QStringLiteral("Etiquetas Impressas: %1 de %2").arg(etiqueta.iteracaoEtiquetas).arg(etiqueta.qtdEtiquetas);
        Sincronizar([bar, text] { bar->setSimpleText(text); });
    }
}

void TGeraEtiquetaTesteira::ReabrirConsultas()
{
    // Errors on reopening these two datasets are ignored.
    for (db::Query *query : {etiqueta.Q_Rastreabilidade, etiqueta.Q_Resumo}) {
        if (query) {
            Sincronizar([query] {
                try {
                    query->close();
                    query->open();
                } catch (...) {
                }
            });
        }
    }
    if (db::Query *pallets = etiqueta.Q_BuscaPallet) {
        Sincronizar([pallets] {
            pallets->close();
            try {
                pallets->open();
            } catch (...) {
                // Already on the user-interface thread, so the message is shown directly rather
                // than through Mensagem.
                showMessage(QStringLiteral("Problemas com a impressão da Etiqueta Pallet!"), 20, true);
            }
        });
    }
    if (db::Query *saldo = etiqueta.Q_SaldoProducao) {
        Sincronizar([saldo] {
            try {
                // The current row's product code is read before closing, so the reopened dataset
                // can return to that product.
                const auto code = saldo->isActive() ? saldo->findField(QStringLiteral("CODIGO_PRODUTO")) : std::nullopt;
                const QString product = code && !saldo->isEmpty() ? code->asString() : QString();
                saldo->close();
                saldo->open();
                if (!product.isEmpty())
                    saldo->locate(QStringLiteral("CODIGO_PRODUTO"), db::Value(product));
                // An empty result is left closed.
                if (saldo->isEmpty())
                    saldo->close();
            } catch (...) {
            }
        });
    }
}

void TGeraEtiquetaTesteira::PiscarConfirmacao()
{
    ConfirmationPanel *panel = etiqueta.pnlConfirmaPesagem;
    if (panel) {
        Sincronizar([panel] {
            try {
                panel->showAndRepaint();
            } catch (...) {
            }
        });
    }
    // The panel stays up for the confirmation time; a stop request ends the wait.
    std::mutex mutex;
    std::condition_variable_any never;
    std::unique_lock lock(mutex);
    // The predicate is never true, so the wait lasts the full confirmation time unless a stop
    // request ends it; the local mutex exists only for the wait.
    never.wait_for(lock, state_->stop.get_token(), confirmationTime(), [] { return false; });
    if (panel) {
        Sincronizar([panel] {
            try {
                panel->hidePanel();
            } catch (...) {
            }
        });
    }
}

void TGeraEtiquetaTesteira::ExibirMensagem()
{
    // Runs on the user-interface thread and reads the three fields Mensagem set.
    showMessage(mensagemSincronizada, tamanhoFonteMsg, disparaSomErro);
}

void TGeraEtiquetaTesteira::Mensagem(const QString &texto, int tamanhoFonte, bool somErro)
{
    // The fields are set before the step is queued; since the caller waits for the step, the next
    // message cannot replace them before this one is shown.
    mensagemSincronizada = texto;
    tamanhoFonteMsg = tamanhoFonte;
    disparaSomErro = somErro;
    try {
        Sincronizar([this] { ExibirMensagem(); });
    } catch (...) {
        // A message window that fails must not end the run: the text stays in the log.
        qWarning().noquote() << "Mensagem de etiqueta não exibida:" << texto << failureMessage(std::current_exception());
    }
}

}  // namespace korva::labels

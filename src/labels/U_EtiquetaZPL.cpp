/*
 * Prints ZPL labels. ImprimirEtiquetaZPL reads a label layout, meaning its data SQL and one ZPL
 * template per printer resolution. It binds the SQL's parameters by name from the list's entries,
 * then sends one filled template per result row through EnviarImpressora. EnviarImpressora chooses
 * the route by port name: a spooler printer through EnviarSpoolRaw for "GENERIC", the current
 * spooler printer as text for "TSPRN", or a PrinterPort otherwise. Errors reach the operator as
 * Failure with a Portuguese message; print errors are also written as Qt warnings.
 */
#include "labels/U_EtiquetaZPL.h"

#include "host/database_helpers.h"
#include "labels/label_parameters.h"
#include "labels/layout_texts.h"
#include "labels/print_lock.h"
#include "labels/printer_port.h"
#include "platform/core/failure_handler.h"
#include "platform/db/query.h"
#include "platform/print/print_spooler.h"
#include "platform/print/text_printer.h"

#include <QDebug>
#include <QRegularExpression>

namespace korva::labels {

namespace {

// The line break that ends a text sent to a printer, as the plant's printers have always
// received it.
const QByteArray kLineBreak = QByteArrayLiteral("\r\n");

// Reads the Zebra resolution set for this company and station. A station without a row falls back
// to "1", the first entry of the template table in ImprimirEtiquetaZPL.
QString resolutionOfStation()
{
    db::Query q;
    q.sql() = QStringList{QStringLiteral("select B.RESOLUCAO_IMPRESSORA_ZEBRA"),
                          QStringLiteral("  from korva_pcp.parametro_balanca b"),
                          QStringLiteral(" where b.codigo_empresa = :codigo_empresa"),
                          QStringLiteral("   and b.estacao = :estacao")};
    q.param(QStringLiteral("codigo_empresa")).setValue(EmpresaAtual());
    q.param(QStringLiteral("estacao")).setAsString(NomeEstacao());
    q.open();
    return q.isEmpty() ? QStringLiteral("1") : q.field(0).asString();
}

// Each <<NAME>> and <<UNICODE NAME>> of a column of the current row, in one pass: a value
// that itself holds "<<...>>" is printed as it is.
QString filledTemplate(const QString &modelo, db::Query &row)
{
    // Group 1 marks the UNICODE form and group 2 is the column name, which cannot contain '<' or
    // '>'. Matching ignores case.
    static const QRegularExpression placeholder(QStringLiteral("<<(UNICODE )?([^<>]*)>>"),
                                                QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype from = 0;
    for (auto it = placeholder.globalMatch(modelo); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(modelo).mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        // A name with no such column leaves the placeholder as written, e.g. "<<LOTE>>" without a
        // LOTE column prints "<<LOTE>>". The UNICODE form passes the field's Latin-1 bytes through
        // HexParaTexto.
        const auto field = row.findField(m.captured(2));
        if (!field)
            out += m.captured(0);
        else if (m.capturedLength(1) > 0)
            out += HexParaTexto(field->asString().toLatin1());
        else
            out += field->asString();
    }
    out += QStringView(modelo).mid(from);
    return out;
}

}  // namespace

int TParametrosEtiquetaList::Add(TParametrosEtiqueta parametro)
{
    // Each entry is stored on the heap, so pointers from Get and GetParam stay valid as the list
    // grows. Returns the new entry's index, 0 for the first.
    items_.push_back(std::make_unique<TParametrosEtiqueta>(std::move(parametro)));
    return int(items_.size()) - 1;
}

TParametrosEtiqueta *TParametrosEtiquetaList::Get(int index) const
{
    // at throws std::out_of_range for an index outside the list; a negative index converts to a
    // huge size_t and also throws.
    return items_.at(size_t(index)).get();
}

TParametrosEtiqueta *TParametrosEtiquetaList::GetParam(const QString &nome) const
{
    // Names compare without case; with duplicates the first one added wins, and no match gives
    // nullptr.
    const QString wanted = nome.toUpper();
    for (const auto &p : items_) {
        if (p->nome.toUpper() == wanted)
            return p.get();
    }
    return nullptr;
}

bool TParametrosEtiquetaList::ImprimirEtiquetaZPL(const QString &porta, const QString &sqlFixa, const QString &resolucao,
                                                  double idLayout) const
{
    const QString id = layoutIdText(idLayout);
    const QString resolution = resolucao.isEmpty() ? resolutionOfStation() : resolucao;

    db::Query layout;
    layout.sql() = QStringList{QStringLiteral("SELECT L.SQL, L.LAYOUT_ETIQUETA, L.LAYOUT_ETIQUETA_300dpi, L.LAYOUT_ETIQUETA_600dpi"),
                               QStringLiteral("  FROM KORVA_VEN.LAYOUT_EXP L"),
                               QStringLiteral(" WHERE L.ID_LAYOUT_EXP = :ID_LAYOUT_EXP"),
                               QStringLiteral("   AND L.NOVO_LAYOUT = 1")};
    layout.param(QStringLiteral("ID_LAYOUT_EXP")).setAsFloat(idLayout);
    layout.open();
    // Only layouts marked NOVO_LAYOUT = 1 are found.
    if (layout.isEmpty())
        throw Failure(QStringLiteral("Layout Etiqueta (%1) não localizado. Por favor verifique.").arg(id));
    const QString sql = layout.field(QStringLiteral("SQL")).asString();
    if (sql.trimmed().isEmpty())
        throw Failure(QStringLiteral("O campo Comando SQL do Layout Etiqueta (%1) está vazio. Por favor verifique.").arg(id));
    const struct {
        const char *resolution;
        const char *column;
        const char *dpi;
    } templates[] = {{"1", "LAYOUT_ETIQUETA", "203"}, {"2", "LAYOUT_ETIQUETA_300DPI", "300"}, {"3", "LAYOUT_ETIQUETA_600DPI", "600"}};
    QString modelo;  // another resolution prints nothing
    // Resolution "2", for example, reads LAYOUT_ETIQUETA_300DPI and requires it to be non-empty;
    // the other two entries are skipped.
    for (const auto &t : templates) {
        if (resolution != QLatin1String(t.resolution))
            continue;
        modelo = layout.field(QString::fromLatin1(t.column)).asString();
        if (modelo.trimmed().isEmpty())
            throw Failure(QStringLiteral("O campo Código ZPL %1 dpi do Layout Etiqueta (%2) está vazio. Por favor verifique.")
                              .arg(QLatin1String(t.dpi), id));
    }

    db::Query dados;
    // A non-empty sqlFixa replaces the layout's SQL, and the parameters are those of whichever
    // text is used.
    dados.sql().setText(sqlFixa.isEmpty() ? sql : sqlFixa);
    // Every SQL parameter needs an entry of the same name, case ignored; extra entries are
    // allowed. Any binding error becomes one Failure naming the parameter, its value and its type.
    for (db::Param &param : dados.params()) {
        const TParametrosEtiqueta *given = GetParam(param.name());
        if (!given)
            throw Failure(QStringLiteral("Parâmetro (%1) informado no SQL do Layout de Etiqueta (%2) não previsto na Rotina de Impressão")
                              .arg(param.name(), id));
        try {
            bindParameter(param, *given);
        } catch (const std::exception &) {
            throw Failure(QStringLiteral("Atenção Problemas no parâmetro %1 com valor %2 e tipo de dados %3")
                              .arg(param.name(), given->valor.toText())
                              .arg(given->tipoDados));
        }
    }
    dados.open();
    // A query without rows prints nothing: the operator must know the box has no label.
    if (dados.isEmpty())
        throw Failure(unprintedLabelText(idLayout, dados.params()));
    // Each row prints one label and records one use of the layout on "Data_Base".
    for (dados.first(); !dados.eof(); dados.next()) {
        EnviarImpressora(filledTemplate(modelo, dados), porta);
        RegistraUsoLayout(QStringLiteral("Data_Base"), idLayout);
    }
    return true;
}

void EnviarImpressora(const QString &texto, const QString &porta)
{
    // Text that is empty or only whitespace sends nothing. With an unknown resolution the template
    // is empty, so rows pass without printing or error.
    if (texto.trimmed().isEmpty())
        return;
    const auto failed = [&porta] {
        return Failure(QStringLiteral("Problemas ao abrir conexão com a porta %1 da impressora !").arg(porta));
    };
    // "GENERIC" is matched case-insensitively, and a false result from the spooler becomes the
    // same port Failure.
    if (porta.compare(QLatin1String("GENERIC"), Qt::CaseInsensitive) == 0) {
        if (!EnviarSpoolRaw(QStringLiteral("Generic"), texto))
            throw failed();
        return;
    }
    try {
        // "TSPRN" is matched case-sensitively, unlike "GENERIC".
        if (porta == QLatin1String("TSPRN")) {
            print::TextPrinter::print(texto, print::PrintSpooler::currentPrinter());
            return;
        }
        PrinterPort port(porta);
        port.write(texto.toUtf8() + kLineBreak);
        port.close();
    } catch (const std::exception &e) {
        qWarning().noquote() << "Etiqueta não enviada à porta" << porta << ":" << e.what();
        throw failed();
    }
}

bool EnviarSpoolRaw(const QString &fragmento, const QString &texto)
{
    try {
        QString printer;
        {
            // Choosing the current printer is one step for the whole process.
            std::lock_guard lock(PrintLock::instance());
            // The first spooler printer whose name contains the fragment, case ignored, becomes
            // current. With no match, the current printer stays as it was and receives the job.
            const QString wanted = fragmento.toUpper();
            for (const QString &name : print::PrintSpooler::printers()) {
                if (name.toUpper().contains(wanted)) {
                    print::PrintSpooler::setCurrentPrinter(name);
                    break;
                }
            }
            printer = print::PrintSpooler::currentPrinter();
        }
        // The job uses the name read under the lock, so a later change of the current printer does
        // not redirect it.
        print::SpoolJob job(printer);
        job.create(QStringLiteral("Spooler Document Name"));
        job.write(texto.toUtf8());
        job.finish();
        return true;
    } catch (const std::exception &e) {
        qWarning().noquote() << "Documento não enviado ao spooler (" << fragmento << "):" << e.what();
        return false;
    }
}

}  // namespace korva::labels

/*
 * Runs the lot separation and sampling step for one weighed box against the database. executar
 * reads the destination settings of the box's order, the current separation lot and the order's
 * latest pre-label. It checks the order limits, then either continues the lot or closes it and
 * inserts a new one. Finally it writes the box's weight, lot, sequence and sample flags into its
 * pre-label. sequencia_, ultimaCaixa_ and posicoes_ persist between calls: positions drawn when a
 * lot opens are matched against the sequence numbers of later boxes. Refusals set e.vERRO and
 * return; only the two division guards throw.
 */
#include "automation/separacao_lote.h"

#include "automation/cycle_queries.h"
#include "automation/error_catalogue.h"
#include "host/database_helpers.h"
#include "platform/core/failure_handler.h"
#include "labels/number_mask.h"

#include <algorithm>

namespace korva::automation {

namespace {

// Reads the named field of the query's current row through EstadoCiclo::campo, with the name taken
// as Latin-1, and converts it to double for the numeric checks below.
double valor(db::Query &q, const char *nome)
{
    return EstadoCiclo::campo(q, QString::fromLatin1(nome)).toDouble();
}

// Closes first so the same query object can be re-run with new parameters. executar passes id 0
// for its first lookup and the newly inserted id after creating a lot.
void abrirLote(db::Query &lote, DayCount hoje, const db::Value &produto, double id)
{
    lote.close();
    lote.sql() = ciclo_sql::Q_LoteSeparacao();
    lote.param(QStringLiteral("data_producao")).setAsDateTime(hoje);
    lote.param(QStringLiteral("sequencial_produto")).setValue(produto);
    lote.param(QStringLiteral("id_lote_separacao")).setAsFloat(id);
    lote.open();
}

// executar uses this twice: with pre-label 0 and the order, to read the order's latest box
// (averages, totals, last sequence); and with product 0, order 0 and the box's number, to read the
// box's own pre-label.
void abrirPreEtiqueta(db::Query &q, const db::Value &produto, double preEtiqueta, double ordem, DayCount hoje)
{
    q.close();
    q.sql() = ciclo_sql::Q_PreEtiqueta();
    q.param(QStringLiteral("sequencial_produto")).setValue(produto);
    q.param(QStringLiteral("id_pre_etiqueta")).setAsFloat(preEtiqueta);
    q.param(QStringLiteral("id_tabela_pcp")).setAsFloat(ordem);
    q.param(QStringLiteral("data_producao")).setAsDateTime(hoje);
    q.open();
}

}  // namespace

// Worked example: caixas 20, amostras 3, primeira 1 gives espaco 6, so the first window is 2..7.
// If 5 is drawn, the next window is 7..12. When caixas is below amostras, espaco is 0 and every
// window is empty: caixas 2, amostras 3, primeira 0 yields 1, 3, 5.
std::vector<int> SeparacaoLote::sortearPosicoes(int caixas, int amostras, int primeira, std::mt19937 &aleatorio)
{
    // Checked before the integer division below; negative counts are refused here as well.
    if (amostras <= 0)
        throw Failure(QStringLiteral("Division by zero"));
    const int espaco = caixas / amostras;
    std::vector<int> posicoes;
    // Positions count from 1 and start right after primeira, so a first box that is already a
    // sample is never drawn again.
    int baixo = primeira + 1;
    int alto = baixo + espaco;
    for (int i = 0; i < amostras; ++i) {
        // low <= position < high; an empty window gives its low end.
        const int p = alto > baixo ? std::uniform_int_distribution<int>(baixo, alto - 1)(aleatorio) : baixo;
        posicoes.push_back(p);
        // Starting the next window two past the drawn position keeps any two drawn positions from
        // being adjacent.
        baixo = p + 2;
        alto = baixo + espaco;
    }
    return posicoes;
}

void SeparacaoLote::executar(EstadoCiclo &e)
{
    const db::Value produto = db::Value::real(e.FSequencialProduto.toDouble());
    const double ordem = e.numero_op.toDouble();
    const double peso = e.Peso_Gravar;
    // A null production date becomes day 0, so every query still receives a date parameter.
    const DayCount hoje = e.data_producao.isNull() ? 0 : e.data_producao.toDateTime();

    db::Query destino;
    destino.sql() = ciclo_sql::Q_DestinoOP();
    destino.param(QStringLiteral("id_tabela_pcp")).setAsFloat(ordem);
    destino.param(QStringLiteral("sequencial_produto")).setValue(produto);
    destino.open();
    // With no destination row, or a destination without lot separation, nothing is written and
    // vERRO and the member state stay untouched.
    if (destino.isEmpty() || valor(destino, "UTILIZA_SEPARACAO_LOTE") != 1)
        return;
    const double quantidadeProduzir = valor(destino, "QUANTIDADE_PRODUZIR");
    const bool controlePorOrdem = valor(destino, "CONTROLE_LOTE_POR_OP") == 1;

    // 1. The current lot and the order's latest box.
    db::Query lote;
    abrirLote(lote, hoje, produto, 0);
    db::Query amostras;
    amostras.sql() = ciclo_sql::Q_PreEtiquetaQtdAmostra();
    // Counts the samples already recorded for the current lot, before this box is written; step 6
    // compares this count with the lot's TOTAL_AMOSTRAS.
    amostras.param(QStringLiteral("id_lote_separacao")).setAsFloat(valor(lote, "ID_LOTE_SEPARACAO"));
    amostras.open();
    const double qtdAmostras = valor(amostras, "QTD_AMOSTRAS");
    db::Query ultima;
    abrirPreEtiqueta(ultima, produto, 0, ordem, hoje);
    // Both values come from the order's latest pre-label row, not from the lot row.
    const double media = valor(ultima, "MEDIA_PESO_LIQUIDO");
    const double totalLote = valor(ultima, "TOTAL_PESO_LIQUIDO");
    // Taken now because the else branch of step 3 reopens lot on the new id.
    const bool haLote = !lote.isEmpty();

    // 2. Order control.
    if (controlePorOrdem) {
        // Example: 1000 kg planned, 990 kg already weighed and a 15 kg box give 1005 > 1000, so
        // the box is refused. This check is skipped when no lot exists yet.
        if (haLote && quantidadeProduzir < totalLote + peso) {
            e.vERRO = erro::ERROR_0021;
            return;
        }
        db::Query ativas;
        ativas.sql() = ciclo_sql::Q_BuscaOPAtiva();
        ativas.param(QStringLiteral("sequencial_produto")).setValue(produto);
        ativas.param(QStringLiteral("id_linha_producao")).setAsInteger(e.vLinhaProducao);
        ativas.param(QStringLiteral("id_destino_abate")).setValue(EstadoCiclo::campo(destino, QStringLiteral("ID_DESTINO_ABATE")));
        ativas.param(QStringLiteral("data_producao")).setAsDateTime(hoje);
        ativas.open();
        // If the order is missing from the active list, locate fails and this check passes.
        if (ativas.locate(QStringLiteral("ID_TABELA_PCP"), db::Value::real(ordem))
            && ativas.field(QStringLiteral("RESTANTE")).asFloat() - peso < 0) {
            e.vERRO = erro::ERROR_0021;
            return;
        }
        // first() restarts the cursor after locate moved it. Any other active order with more than
        // an average box left and some weight already produced blocks this one. Example: 12.5 kg
        // remaining against an average of 10 gives 2.5 > 0, so the box is refused.
        for (ativas.first(); !ativas.eof(); ativas.next()) {
            const double outra = ativas.field(QStringLiteral("ID_TABELA_PCP")).asFloat();
            const double restante = ativas.field(QStringLiteral("RESTANTE")).asFloat();
            if (outra != ordem && restante - media > 0 && ativas.field(QStringLiteral("PESO_LIQUIDO")).asFloat() > 0) {
                e.vERRO = QStringLiteral("ERROR_0022: Operação não permitida! A O.P ( %1 ), falta pesar %2 Kg, é necessário "
                                         "concluir a mesma!")
                              .arg(QString::number(qint64(outra)), labels::formatWithMask(restante, QStringLiteral("#,##0.00")));
                return;
            }
        }
    }

    // 3. The box's lot.
    const double agora = DataHoraServidor();
    double idLote = 0;
    // Example: limit 500, order total 480 and a 15 kg box give 495 < 500, so the lot continues. A
    // 20 kg box gives exactly 500, which is not below the limit, so a new lot opens. The lot also
    // requires a previous box and an elapsed time within TEMPO_PARADA_LOTE.
    const bool continua = haLote && !ultima.isEmpty() && totalLote + peso < valor(lote, "PESO_LIMITE_LOTE")
                          && agora - ultima.field(QStringLiteral("DATA_CRIACAO")).asDateTime() <= valor(destino, "TEMPO_PARADA_LOTE");
    if (continua) {
        idLote = valor(lote, "ID_LOTE_SEPARACAO");
        sequencia_ = int(valor(ultima, "ULTIMA_SEQUENCIA")) + 1;
        // The box is the last one when one more average box would pass the limit. Example: 480 +
        // 10 + 12 = 502 > 500, so SITUACAO becomes "F" instead of "A".
        ultimaCaixa_ = valor(lote, "PESO_LIMITE_LOTE") < totalLote + peso + media;
        db::Query altera;
        altera.sql() = ciclo_sql::AtualizaLoteSeparacao();
        altera.param(QStringLiteral("PESO_PRODUZIDO")).setAsFloat(valor(lote, "PESO_PRODUZIDO") + peso);
        altera.param(QStringLiteral("SITUACAO")).setAsString(ultimaCaixa_ ? QStringLiteral("F") : QStringLiteral("A"));
        altera.param(QStringLiteral("ID_LOTE_SEPARACAO")).setAsFloat(idLote);
        altera.execSql();
    } else {
        db::Query fecha;
        fecha.sql() = ciclo_sql::FechaLoteSeparacao();
        // Closes the lot read in step 1 before its successor is inserted.
        fecha.param(QStringLiteral("ID_LOTE_SEPARACAO")).setAsFloat(valor(lote, "ID_LOTE_SEPARACAO"));
        fecha.execSql();
        db::Query sequenciaLote;
        // The new lot's sequencia_lote is the day's last sequence plus 1.
        sequenciaLote.sql() = ciclo_sql::UltimaSequenciaLote();
        sequenciaLote.param(QStringLiteral("data_lote")).setAsDateTime(hoje);
        sequenciaLote.open();
        idLote = ProximoSequencial(QStringLiteral("KORVA_PCP.SQ_LOTE_SEPARACAO"));
        // Per-order control caps the lot at the order's planned quantity; otherwise the
        // destination's maximum kilograms per lot apply.
        const double limite = controlePorOrdem ? quantidadeProduzir : valor(destino, "QTDE_MAXIMA_KG_LOTE");
        db::Query insere;
        insere.sql() = ciclo_sql::Q_InsereLoteSeparacao();
        insere.param(QStringLiteral("id_lote_separacao")).setAsFloat(idLote);
        insere.param(QStringLiteral("codigo_empresa")).setAsFloat(e.vEmpresa);
        insere.param(QStringLiteral("data_lote")).setAsDateTime(hoje);
        insere.param(QStringLiteral("sequencial_produto")).setValue(produto);
        insere.param(QStringLiteral("sequencia_lote")).setAsFloat(valor(sequenciaLote, "SEQUENCIA_LOTE") + 1);
        insere.param(QStringLiteral("peso_limite_lote")).setAsFloat(limite);
        insere.param(QStringLiteral("peso_produzido")).setAsFloat(peso);
        // The planned sample total is the first and last flags (each 0 or 1) plus the number of
        // drawn boxes.
        insere.param(QStringLiteral("total_amostras"))
            .setAsFloat(valor(destino, "COLETA_PRIMEIRA_CAIXA_LOTE") + valor(destino, "COLETA_ULTIMA_CAIXA_LOTE")
                        + valor(destino, "QTDE_CAIXA_COLETA_LOTE"));
        insere.execSql();
        sequencia_ = 1;
        ultimaCaixa_ = false;
        // Reopening on the new id makes the later reads of PESO_LIMITE_LOTE, PESO_PRODUZIDO and
        // TOTAL_AMOSTRAS see the inserted row.
        abrirLote(lote, hoje, produto, idLote);
        // A destination that draws no boxes (first and last box only) has no positions.
        const int sorteadas = int(valor(destino, "QTDE_CAIXA_COLETA_LOTE"));
        // Cleared on every new lot, so positions drawn for an earlier lot never match boxes of
        // this one. They stay in place while a lot continues.
        posicoes_.clear();
        if (sorteadas > 0) {
            const double pesoProduto = valor(destino, "PESO_LIQUIDO_PRODUTO");
            if (pesoProduto == 0)
                throw Failure(QStringLiteral("Division by zero"));
            // Expected boxes are the lot limit divided by the product's net weight, truncated.
            // Example: 500 / 20 gives 25 boxes; 3 draws with a first-box flag of 1 give windows of
            // 8 starting at position 2.
            posicoes_ = sortearPosicoes(int(valor(lote, "PESO_LIMITE_LOTE") / pesoProduto), sorteadas,
                                        int(valor(destino, "COLETA_PRIMEIRA_CAIXA_LOTE")), aleatorio_);
        }
    }

    // 4. The pre-label's new values.
    const double preEtiqueta = e.FNumeroCaixa.toDouble();
    db::Query propria;
    // The box's own row supplies its existing sample fields, which the update writes back
    // unchanged unless this box becomes a sample.
    abrirPreEtiqueta(propria, db::Value::real(0), preEtiqueta, 0, hoje);
    db::Query altera;
    altera.sql() = ciclo_sql::Q_AlteraPreEtiqueta();
    altera.param(QStringLiteral("peso_liquido")).setAsFloat(peso);
    altera.param(QStringLiteral("tara")).setAsFloat(e.p_tara);
    altera.param(QStringLiteral("pecas")).setAsFloat(e.FPecas.toDouble());
    altera.param(QStringLiteral("id_lote_separacao")).setAsFloat(idLote);
    altera.param(QStringLiteral("data_criacao")).setAsDateTime(agora);
    altera.param(QStringLiteral("sequencia_etiqueta")).setAsInteger(sequencia_);
    altera.param(QStringLiteral("id_tabela_pcp")).setAsFloat(ordem);
    altera.param(QStringLiteral("amostra_automatica")).setAsFloat(valor(propria, "AMOSTRA_AUTOMATICA"));
    altera.param(QStringLiteral("data_separacao_amostra")).setValue(EstadoCiclo::campo(propria, QStringLiteral("DATA_SEPARACAO_AMOSTRA")));
    altera.param(QStringLiteral("user_separacao_amostra")).setValue(EstadoCiclo::campo(propria, QStringLiteral("USER_SEPARACAO_AMOSTRA")));
    altera.param(QStringLiteral("amostra")).setAsString(QStringLiteral("N"));

    // 5. Sampling.
    const double produzidoLote = valor(lote, "PESO_PRODUZIDO");
    if (valor(destino, "UTILIZA_COLETA_LOTE") == 1) {
        // A box is a forced sample when it is the flagged first box, the flagged last box, or when
        // one more average box would reach the planned quantity.
        bool amostra = (valor(destino, "COLETA_PRIMEIRA_CAIXA_LOTE") == 1 && sequencia_ == 1)
                       || (valor(destino, "COLETA_ULTIMA_CAIXA_LOTE") == 1 && ultimaCaixa_)
                       || produzidoLote + media >= quantidadeProduzir;
        if (!amostra) {
            // Without random sampling, ERROR_0018 is set but the pre-label update below still
            // runs. With it, the box is a sample when its sequence is one of the drawn positions.
            if (valor(destino, "COLETA_ALEATORIA_CAIXA_LOTE") != 1)
                e.vERRO = erro::ERROR_0018;
            else
                amostra = std::find(posicoes_.begin(), posicoes_.end(), sequencia_) != posicoes_.end();
        }
        if (amostra) {
            altera.param(QStringLiteral("amostra")).setAsString(QStringLiteral("S"));
            altera.param(QStringLiteral("amostra_automatica")).setAsInteger(1);
            altera.param(QStringLiteral("data_separacao_amostra")).setAsDateTime(agora);
            altera.param(QStringLiteral("user_separacao_amostra")).setAsString(UsuarioBanco());
            // The sample box is rejected so it leaves the line, but its pre-label is still updated
            // below with the sample user and time.
            e.vERRO = erro::ERROR_0020;
        }
    }

    // 6. Whether the lot may still take boxes of the order after this one.
    const bool continuaAberto = valor(lote, "TOTAL_AMOSTRAS") > qtdAmostras && produzidoLote + media < quantidadeProduzir
                                && valor(propria, "TOTAL_PESO_LIQUIDO") + peso <= valor(lote, "PESO_LIMITE_LOTE");
    altera.param(QStringLiteral("ultima_etiqueta_lote")).setAsInteger(continuaAberto ? 0 : 1);

    // 7.
    altera.param(QStringLiteral("id_pre_etiqueta")).setAsFloat(preEtiqueta);
    // The row is updated by the pre-label id, even when vERRO holds a refusal set in step 5.
    altera.execSql();
}

}  // namespace korva::automation

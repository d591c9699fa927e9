/*
 * Reads the peripheral settings of one workstation from the database into a
 * TParametrizacaoPeriferico. SqlParametrizacaoPeriferico gives the base query, in which a value
 * set on the scale item wins over the station's own value through NVL.
 * CarregarParametrizacaoPeriferico appends the item filter, binds the station, company and item,
 * opens the query and copies each column into the result through small typed readers. Parity and
 * flow-control texts become enums through ParidadeDoTexto and ControleFluxoDoTexto, and port names
 * pass through nomePorta. A station with no matching row gets the result back as constructed,
 * without Parametrizado set.
 */
#include "devices/parametrizacao_periferico.h"

#include "platform/db/query.h"

namespace korva::devices {

namespace {

// Windows-style names are kept in upper case, as the plant writes them; a device path
// keeps its case, which Linux tells apart.
QString nomePorta(const QString &texto)
{
    // For example, "com3" becomes "COM3", while "/dev/ttyS0" is returned exactly as given; an
    // empty name stays empty.
    return texto.startsWith(u'/') ? texto : texto.toUpper();
}

// Only the first character is kept, so "SS" gives "S"; an empty or null column gives an empty text
// rather than a blank.
QString primeiroCaracter(const QString &texto)
{
    return texto.left(1);
}

}  // namespace

// Maps a parity text from the configuration to its enum, comparing the text without regard to
// case.
TParidadePeriferico ParidadeDoTexto(const QString &texto)
{
    // Upper-casing lets "par" and "Par" match "PAR"; "ímpar" upper-cases to "ÍMPAR" and matches,
    // but "impar" without the accent matches nothing.
    const QString t = texto.toUpper();
    if (t == QLatin1String("NENHUM"))
        return TParidadePeriferico::ppNenhum;
    if (t == QLatin1String("PAR"))
        return TParidadePeriferico::ppPar;
    if (t == QStringLiteral("ÍMPAR"))
        return TParidadePeriferico::ppImpar;
    if (t == QLatin1String("MARCA"))
        return TParidadePeriferico::ppMarca;
    // Any text left unmatched, an empty or null column included, gives ppEspaco, not ppNenhum.
    return TParidadePeriferico::ppEspaco;
}

// Maps a flow-control text to its enum, comparing the text in upper case.
TControleFluxo ControleFluxoDoTexto(const QString &texto)
{
    const QString t = texto.toUpper();
    if (t == QLatin1String("HARDWARE"))
        return TControleFluxo::cfHardware;
    if (t == QLatin1String("SOFTWARE"))
        return TControleFluxo::cfSoftware;
    // Any other text, an empty or null column included, gives cfNenhum.
    return TControleFluxo::cfNenhum;
}

// The scale items of a station are joined with ANSI outer joins: a station without items,
// or an item without a scale model, still gives its row.
QStringList SqlParametrizacaoPeriferico()
{
    // Each NVL takes the item's column (PBI) and falls back on the station's (P), or on the scale
    // model's (B) for the weighing-sequence columns; ROTINA falls back on 'G' and TAMANHO_BUFFER
    // on 0. The list stops inside the WHERE clause, so the caller appends its further conditions
    // as "AND" lines; the text carries the :NOME_ESTACAO and :CODIGO_EMPRESA parameters.
    return {
        QStringLiteral("SELECT /*ROTINASBALANCA*/"),
        QStringLiteral("       NVL(PBI.ARMAZENA_BUFFER, P.ARMAZENA_BUFFER) ARMAZENA_BUFFER,"),
        QStringLiteral("       NVL(PBI.BITS_DADOS, P.BITS_DADOS) BITS_DADOS,"),
        QStringLiteral("       NVL(PBI.BITS_PARADA, P.BITS_PARADA) BITS_PARADA,"),
        QStringLiteral("       NVL(PBI.BITS_SEGUNDOS, P.BITS_SEGUNDOS) BITS_SEGUNDOS,"),
        QStringLiteral("       NVL(PBI.CARACTER_ESTAB, P.CARACTER_ESTAB) CARACTER_ESTAB,"),
        QStringLiteral("       NVL(PBI.CARACTER_ZERADA, P.CARACTER_ZERADA) CARACTER_ZERADA,"),
        QStringLiteral("       NVL(PBI.CASAS_DECIMAIS_ARREDONDA_PESO, P.CASAS_DECIMAIS_ARREDONDA_PESO) CASAS_DECIMAIS_ARREDONDA_PESO,"),
        QStringLiteral("       NVL(PBI.CONTROLE_FLUXO, P.CONTROLE_FLUXO) CONTROLE_FLUXO,"),
        QStringLiteral("       NVL(PBI.FIM_STRING, P.FIM_STRING) FIM_STRING,"),
        QStringLiteral("       NVL(PBI.INICIO_STRING, P.INICIO_STRING) INICIO_STRING,"),
        QStringLiteral("       NVL(PBI.INTERVALO_PESO, P.INTERVALO_PESO) INTERVALO_PESO,"),
        QStringLiteral("       NVL(PBI.MASCARA_STRING_PESO, P.MASCARA_STRING_PESO) MASCARA_STRING_PESO,"),
        QStringLiteral("       NVL(PBI.NUMERO_DECIMAIS, P.NUMERO_DECIMAIS) NUMERO_DECIMAIS,"),
        QStringLiteral("       NVL(PBI.PARIDADE, P.PARIDADE) PARIDADE,"),
        QStringLiteral("       NVL(PBI.PORTA, P.PORTA) PORTA,"),
        QStringLiteral("       NVL(PBI.POSICOES_ESTAB, P.POSICOES_ESTAB) POSICOES_ESTAB,"),
        QStringLiteral("       NVL(PBI.POSICOES_PESO, P.POSICOES_PESO) POSICOES_PESO,"),
        QStringLiteral("       NVL(PBI.QUANTIDADE_VERIFICACAO_PESO, P.QUANTIDADE_VERIFICACAO_PESO) QUANTIDADE_VERIFICACAO_PESO,"),
        QStringLiteral("       NVL(PBI.SLEEP, P.SLEEP) SLEEP,"),
        QStringLiteral("       NVL(PBI.TAMANHO_STRING, P.TAMANHO_STRING) TAMANHO_STRING,"),
        QStringLiteral("       NVL(PBI.UTILIZA_ESTABILIZACAO_BALANCA, P.UTILIZA_ESTABILIZACAO_BALANCA) UTILIZA_ESTABILIZACAO_BALANCA,"),
        QStringLiteral("       NVL(PBI.VARIACAO_VERIFICACAO_PESO, P.VARIACAO_VERIFICACAO_PESO) VARIACAO_VERIFICACAO_PESO,"),
        QStringLiteral("       NVL(B.NOME_MODELO_BALANCA, P.BALANCA) NOME_MODELO_BALANCA,"),
        QStringLiteral("       NVL(B.ROTINA, 'G') ROTINA,"),
        QStringLiteral("       NVL(PBI.FORMA_ENVIO_PESO, B.FORMA_ENVIO_PESO) FORMA_ENVIO_PESO,"),
        QStringLiteral("       NVL(PBI.POSICAO_INICIO_SEQ_PESAGEM, B.POSICAO_INICIO_SEQ_PESAGEM) POSICAO_INICIO_SEQ_PESAGEM,"),
        QStringLiteral("       NVL(PBI.TAMANHO_SEQ_PESAGEM, B.TAMANHO_SEQ_PESAGEM) TAMANHO_SEQ_PESAGEM,"),
        QStringLiteral("       NVL(PBI.TAMANHO_BUFFER, 0) TAMANHO_BUFFER,"),
        QStringLiteral("       PBI.COMANDO_LEITURA_BALANCA,"),
        QStringLiteral("       PBI.PROTOCOLO_CAPTURA_PESO,"),
        QStringLiteral("       PBI.COMUNICACAO,"),
        QStringLiteral("       PBI.ID_PARAMETRO_BALANCA_ITEM,"),
        QStringLiteral("       PBI.detectar_porta_serial,"),
        QStringLiteral("       PBI.IP,"),
        QStringLiteral("       PBI.IP_PORTA,"),
        QStringLiteral("       P.ID_PARAMETRO_BALANCA,"),
        QStringLiteral("       P.UTILIZA_ESTABILIZACAO_BALANCAO,"),
        QStringLiteral("       P.TROCAR_PROD_BALANCA_ZERADA,"),
        QStringLiteral("       P.TERMINAL_DIF,"),
        QStringLiteral("       P.PORTA_LEITOR,"),
        QStringLiteral("       P.TIPO_LEITOR,"),
        QStringLiteral("       P.STRING_INICIO_LEITOR,"),
        QStringLiteral("       P.STRING_FIM_LEITOR,"),
        QStringLiteral("       P.BITS_SEGUNDOS_LEITOR,"),
        QStringLiteral("       P.BITS_DADOS_LEITOR,"),
        QStringLiteral("       P.BITS_PARADA_LEITOR,"),
        QStringLiteral("       P.PARIDADE_LEITOR,"),
        QStringLiteral("       P.CONTROLE_FLUXO_LEITOR,"),
        QStringLiteral("       P.ENVIAR_FEEDBACK_LEITOR_SERIAL,"),
        QStringLiteral("       P.ATIVA_LEITOR_2,"),
        QStringLiteral("       P.PORTA_LEITOR_2,"),
        QStringLiteral("       P.TIPO_LEITOR_2,"),
        QStringLiteral("       P.STRING_INICIO_LEITOR_2,"),
        QStringLiteral("       P.STRING_FIM_LEITOR_2,"),
        QStringLiteral("       P.TAMANHO_STRING_LEITOR_2,"),
        QStringLiteral("       P.BITS_SEGUNDOS_LEITOR_2,"),
        QStringLiteral("       P.BITS_DADOS_LEITOR_2,"),
        QStringLiteral("       P.BITS_PARADA_LEITOR_2,"),
        QStringLiteral("       P.PARIDADE_LEITOR_2,"),
        QStringLiteral("       P.CONTROLE_FLUXO_LEITOR_2,"),
        QStringLiteral("       P.ENV_FEEDBACK_LEITOR_SERIAL_2,"),
        QStringLiteral("       P.PORTA_LEITOR_PH,"),
        QStringLiteral("       P.TIPO_LEITOR_PH,"),
        QStringLiteral("       P.BITS_SEGUNDOS_LEITOR_PH,"),
        QStringLiteral("       P.BITS_DADOS_LEITOR_PH,"),
        QStringLiteral("       P.BITS_PARADA_LEITOR_PH,"),
        QStringLiteral("       P.PARIDADE_LEITOR_PH,"),
        QStringLiteral("       P.CONTROLE_FLUXO_LEITOR_PH,"),
        QStringLiteral("       P.UTILIZA_LEITOR_PH,"),
        QStringLiteral("       P.STRING_INICIO_LEITOR_PH,"),
        QStringLiteral("       P.STRING_FIM_LEITOR_PH,"),
        QStringLiteral("       P.TAMANHO_STRING_LEITOR_PH,"),
        QStringLiteral("       P.TAMANHO_MEDICAO_PH,"),
        QStringLiteral("       P.POSICAO_INICIO_MEDICAO_PH,"),
        QStringLiteral("       P.NUMERO_DECIMAIS_MEDICAO_PH,"),
        QStringLiteral("       P.USA_SPOOL_IMPRESSAO_ETIQUETA,"),
        QStringLiteral("       P.TERMINAL_SEM_PORTA_SERIAL,"),
        QStringLiteral("       P.UTILIZA_RFID,"),
        QStringLiteral("       P.EQUIP_CLAS_UTILIZA,"),
        QStringLiteral("       P.EQUIP_CLAS_CONFIRMACAO_AUTO,"),
        QStringLiteral("       P.EQUIP_CLAS_CARC_INI_STR,"),
        QStringLiteral("       P.EQUIP_CLAS_CARC_FIM_STR,"),
        QStringLiteral("       P.EQUIP_CLAS_PORTA,"),
        QStringLiteral("       P.EQUIP_CLAS_BITS_SEGUNDOS,"),
        QStringLiteral("       P.EQUIP_CLAS_BITS_DADOS,"),
        QStringLiteral("       P.EQUIP_CLAS_BITS_PARADA,"),
        QStringLiteral("       P.EQUIP_CLAS_PARIDADE,"),
        QStringLiteral("       P.EQUIP_CLAS_CONTROLE_FLUXO,"),
        QStringLiteral("       P.EQUIP_CLAS_INICIO_TOUCINHO,"),
        QStringLiteral("       P.EQUIP_CLAS_TAMANHO_TOUCINHO,"),
        QStringLiteral("       P.EQUIP_CLAS_INICIO_LOMBO,"),
        QStringLiteral("       P.EQUIP_CLAS_TAMANHO_LOMBO,"),
        QStringLiteral("       P.EQUIP_CLAS_INICIO_PCM,"),
        QStringLiteral("       P.EQUIP_CLAS_TAMANHO_PCM,"),
        QStringLiteral("       P.PORTA_IMPRESSORA_1,"),
        QStringLiteral("       P.PORTA_IMPRESSORA_2"),
        QStringLiteral("  FROM KORVA_PCP.PARAMETRO_BALANCA P"),
        QStringLiteral("  LEFT JOIN KORVA_PCP.PARAMETRO_BALANCA_ITEM PBI ON PBI.ID_PARAMETRO_BALANCA = P.ID_PARAMETRO_BALANCA"),
        QStringLiteral("  LEFT JOIN KORVA_PCP.BALANCA B ON B.ID_BALANCA = PBI.ID_BALANCA"),
        QStringLiteral(" WHERE P.ESTACAO = :NOME_ESTACAO"),
        QStringLiteral("   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
    };
}

TParametrizacaoPeriferico CarregarParametrizacaoPeriferico(int codigoEmpresa, const QString &nomeEstacao, int itemBalanca)
{
    // Returned as built when the query finds no row.
    TParametrizacaoPeriferico r;

    // The query runs on the connection named "Data_Base".
    db::Query q(QStringLiteral("Data_Base"));
    QStringList sql = SqlParametrizacaoPeriferico();
    // A nonzero item selects that item by its id. For zero, NVL(PBI.PADRAO,1) = 1 keeps the item
    // flagged as default, an item whose flag is null, and the row the outer join gives for a
    // station without items, whose PBI columns are all null.
    if (itemBalanca != 0) {
        sql << QStringLiteral("   AND PBI.ID_PARAMETRO_BALANCA_ITEM = :ITEM_BALANCA");
    } else {
        // The station's default item; the neutral comparison keeps :ITEM_BALANCA in the text.
        sql << QStringLiteral("   AND NVL(PBI.PADRAO,1) = 1") << QStringLiteral("   AND :ITEM_BALANCA = :ITEM_BALANCA");
    }
    // The whole statement, base text plus filter, is put in place before the parameters are bound.
    q.sql() = sql;
    q.param(QStringLiteral("NOME_ESTACAO")).setAsString(nomeEstacao);
    q.param(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(codigoEmpresa);
    // Bound in both branches: under zero the comparison :ITEM_BALANCA = :ITEM_BALANCA holds for
    // any value, so the parameter only has to be present.
    q.param(QStringLiteral("ITEM_BALANCA")).setAsInteger(itemBalanca);
    q.open();
    // The fields below are read from the row the query stands on after opening; should several
    // rows match, for instance two default items, the others are not read.
    if (q.isEmpty())
        return r;

    // Each reader looks a column up by name in q's current row at the moment it is called.
    auto inteiro = [&q](const char *coluna) { return q.field(QLatin1String(coluna)).asInteger(); };
    // The value is narrowed to 16 bits, so one outside -32768..32767 does not keep its number:
    // 40000 becomes -25536.
    auto curto = [&q](const char *coluna) { return std::int16_t(q.field(QLatin1String(coluna)).asInteger()); };
    // Read as a floating value so fractions survive, as for 1.5 stop bits.
    auto real = [&q](const char *coluna) { return q.field(QLatin1String(coluna)).asFloat(); };
    auto texto = [&q](const char *coluna) { return q.field(QLatin1String(coluna)).asString(); };
    // Upper-cases a Windows-style port name and keeps a device path as stored.
    auto porta = [&](const char *coluna) { return nomePorta(texto(coluna)); };
    // True only for 1; 0, 2 or any other number gives false.
    auto sim = [&](const char *coluna) { return inteiro(coluna) == 1; };
    auto paridade = [&](const char *coluna) { return ParidadeDoTexto(texto(coluna)); };
    auto fluxo = [&](const char *coluna) { return ControleFluxoDoTexto(texto(coluna)); };

    // Set only once a row was found, so callers can tell loaded settings from the defaults.
    r.Parametrizado = true;
    r.ArmazenaBuffer = sim("ARMAZENA_BUFFER");
    // Model and routine names are kept in upper case; a scale item without a model routine gives
    // "G" from the query.
    r.Balanca = texto("NOME_MODELO_BALANCA").toUpper();
    r.TipoRotinaBalanca = texto("ROTINA").toUpper();
    r.PortaComunicacao = porta("PORTA");
    r.TempoEspera = inteiro("SLEEP");
    // Of the stabilization and zero-weight columns only their first character is kept.
    r.CaracterEstab = primeiroCaracter(texto("CARACTER_ESTAB"));
    r.CaracterOsc = primeiroCaracter(texto("CARACTER_ZERADA"));
    r.MascaraStringPeso = texto("MASCARA_STRING_PESO");
    r.UtilizaEstabilizacaoBalanca = inteiro("UTILIZA_ESTABILIZACAO_BALANCA");
    r.UtilizaEstabilizacaoBalancao = inteiro("UTILIZA_ESTABILIZACAO_BALANCAO");
    // TAMANHO_BUFFER is 0 when neither the item nor its absence gives a value, since the query has
    // no station fallback for it.
    r.TamanhoBuffer = inteiro("TAMANHO_BUFFER");
    r.TamanhoString = inteiro("TAMANHO_STRING");
    r.NumeroDecimais = inteiro("NUMERO_DECIMAIS");
    r.CaracterInicio = inteiro("INICIO_STRING");
    r.CaracterFim = inteiro("FIM_STRING");
    r.PosicoesInicioPeso = inteiro("POSICOES_PESO");
    r.PosicoesInicioEstab = inteiro("POSICOES_ESTAB");
    r.QuantidadeVerificacaoPeso = inteiro("QUANTIDADE_VERIFICACAO_PESO");
    r.VariacaoVerificacaoPeso = inteiro("VARIACAO_VERIFICACAO_PESO");
    r.BitsSegundos = inteiro("BITS_SEGUNDOS");
    r.BitsDados = inteiro("BITS_DADOS");
    // Stop bits are read as reals for the scale and the readers, so a setting of 1.5 keeps its
    // fraction.
    r.BitsParada = real("BITS_PARADA");
    r.Paridade = paridade("PARIDADE");
    r.ControleFluxo = fluxo("CONTROLE_FLUXO");
    r.IntervaloPeso = inteiro("INTERVALO_PESO");

    r.PortaComunicacaoLeitor = porta("PORTA_LEITOR");
    r.TipoLeitor = texto("TIPO_LEITOR");
    r.StringInicioLeitor = texto("STRING_INICIO_LEITOR");
    r.StringFimLeitor = texto("STRING_FIM_LEITOR");
    r.BitsSegundosLeitor = inteiro("BITS_SEGUNDOS_LEITOR");
    r.BitsDadosLeitor = inteiro("BITS_DADOS_LEITOR");
    r.BitsParadaLeitor = real("BITS_PARADA_LEITOR");
    r.ParidadeLeitor = paridade("PARIDADE_LEITOR");
    r.ControleFluxoLeitor = fluxo("CONTROLE_FLUXO_LEITOR");
    r.EnviarFeedBackLeitorSerial = inteiro("ENVIAR_FEEDBACK_LEITOR_SERIAL");
    // The weighing-sequence settings come from the item, else from the scale model, never from the
    // station row.
    r.FormaEnvioPeso = inteiro("FORMA_ENVIO_PESO");
    r.PosicaoInicioIndicadorPesagem = inteiro("POSICAO_INICIO_SEQ_PESAGEM");
    r.TamanhoIndicadorPesagem = inteiro("TAMANHO_SEQ_PESAGEM");

    r.AtivaLeitor2 = inteiro("ATIVA_LEITOR_2");
    r.PortaComunicacaoLeitor2 = porta("PORTA_LEITOR_2");
    r.TipoLeitor2 = texto("TIPO_LEITOR_2");
    r.StringInicioLeitor2 = texto("STRING_INICIO_LEITOR_2");
    r.StringFimLeitor2 = texto("STRING_FIM_LEITOR_2");
    r.BitsSegundosLeitor2 = inteiro("BITS_SEGUNDOS_LEITOR_2");
    r.BitsDadosLeitor2 = inteiro("BITS_DADOS_LEITOR_2");
    r.BitsParadaLeitor2 = real("BITS_PARADA_LEITOR_2");
    r.ParidadeLeitor2 = paridade("PARIDADE_LEITOR_2");
    r.ControleFluxoLeitor2 = fluxo("CONTROLE_FLUXO_LEITOR_2");
    r.EnviarFeedBackLeitorSerial2 = inteiro("ENV_FEEDBACK_LEITOR_SERIAL_2");

    r.PortaComunicacaoLeitorPH = porta("PORTA_LEITOR_PH");
    r.TipoLeitorPH = texto("TIPO_LEITOR_PH");
    r.BitsSegundosLeitorPH = inteiro("BITS_SEGUNDOS_LEITOR_PH");
    r.BitsDadosLeitorPH = inteiro("BITS_DADOS_LEITOR_PH");
    r.BitsParadaLeitorPH = real("BITS_PARADA_LEITOR_PH");
    r.ParidadeLeitorPH = paridade("PARIDADE_LEITOR_PH");
    r.ControleFluxoLeitorPH = fluxo("CONTROLE_FLUXO_LEITOR_PH");
    r.TerminalPossuiLeitorPH = inteiro("UTILIZA_LEITOR_PH");
    r.StringInicioLeitorPH = texto("STRING_INICIO_LEITOR_PH");
    r.StringFimLeitorPH = texto("STRING_FIM_LEITOR_PH");
    r.TamanhoMedicaoPH = inteiro("TAMANHO_MEDICAO_PH");
    r.PosicaoInicioMedicaoPH = inteiro("POSICAO_INICIO_MEDICAO_PH");
    r.NumeroDecimaisMedicaoPH = inteiro("NUMERO_DECIMAIS_MEDICAO_PH");

    r.UsaSpoolImpressaoEtiqueta = sim("USA_SPOOL_IMPRESSAO_ETIQUETA");
    r.TerminalSemPortaSerial = inteiro("TERMINAL_SEM_PORTA_SERIAL");
    r.utilizaRFID = inteiro("UTILIZA_RFID");

    r.EquipClasConfirmacaoAuto = sim("EQUIP_CLAS_CONFIRMACAO_AUTO");
    r.EquipClasCarcIniStr = texto("EQUIP_CLAS_CARC_INI_STR");
    r.EquipClasCarcFimStr = texto("EQUIP_CLAS_CARC_FIM_STR");
    r.EquipClasPortaComunicacao = porta("EQUIP_CLAS_PORTA");
    r.EquipClasBitsSegundos = inteiro("EQUIP_CLAS_BITS_SEGUNDOS");
    r.EquipClasBitsDados = inteiro("EQUIP_CLAS_BITS_DADOS");
    r.EquipClasBitsParada = inteiro("EQUIP_CLAS_BITS_PARADA");
    r.EquipClasParidade = paridade("EQUIP_CLAS_PARIDADE");
    r.EquipClasControleFluxo = fluxo("EQUIP_CLAS_CONTROLE_FLUXO");
    r.PosicaoInicialToucinho = curto("EQUIP_CLAS_INICIO_TOUCINHO");
    r.TamanhoToucinho = curto("EQUIP_CLAS_TAMANHO_TOUCINHO");
    r.PosicaoInicialLombo = curto("EQUIP_CLAS_INICIO_LOMBO");
    r.TamanhoLombo = curto("EQUIP_CLAS_TAMANHO_LOMBO");
    r.PosicaoCarneMagra = curto("EQUIP_CLAS_INICIO_PCM");
    r.TamanhoCarneMagra = curto("EQUIP_CLAS_TAMANHO_PCM");

    // The capture-protocol and command columns exist only on the item side, so they have no
    // station fallback.
    r.ComandoLeituraPrix = curto("COMANDO_LEITURA_BALANCA");
    // This field and protocoloCapturaPeso below both take the same PROTOCOLO_CAPTURA_PESO column.
    r.protocoloBalancaPrix = curto("PROTOCOLO_CAPTURA_PESO");
    r.trocarProdBalancaZerada = curto("TROCAR_PROD_BALANCA_ZERADA");
    r.protocoloCapturaPeso = curto("PROTOCOLO_CAPTURA_PESO");
    // Printer ports are taken as stored, without the upper-casing nomePorta applies to the other
    // ports.
    r.portaImpressora1 = texto("PORTA_IMPRESSORA_1");
    r.portaImpressora2 = texto("PORTA_IMPRESSORA_2");
    // Communication kind, IP address and IP port come only from the item, with no fallback on the
    // station row.
    r.balancaComunicacao = texto("COMUNICACAO");
    r.balancaIP = texto("IP");
    r.balancaIpPorta = inteiro("IP_PORTA");
    r.terminalDIF = curto("TERMINAL_DIF");
    r.detectar_porta_serial = curto("detectar_porta_serial");
    // Both ids are read as floating values and wrapped in db::Value before being stored.
    r.id_parametro_balanca_item = db::Value(real("ID_PARAMETRO_BALANCA_ITEM"));
    r.id_parametro_balanca = db::Value(real("ID_PARAMETRO_BALANCA"));
    return r;
}

}  // namespace korva::devices

/*
 * Sets up, opens, closes and probes the station's scale and reader devices.
 * CarregarParametrizacaoPeriferico reads one row of station parameters into a
 * TParametrizacaoPeriferico, with a scale item's values taking precedence over the station's own.
 * The ConfigurarPorta functions then close the device and configure it, either from that record
 * or, when nothing was parametrized, from the station folder's PORT.INI, and open it. A network
 * scale only starts connecting; AguardarConexaoBalanca waits for the outcome. Closing a connected
 * serial port writes its settings back to PORT.INI. The station folder and that file are used only
 * when they belong to the current user alone. Problems reach the user as warnings carrying the
 * caller's stop token.
 */
#include "devices/Rotinas.h"

#include "platform/core/ansi_text.h"
#include "platform/core/failure_handler.h"
#include "platform/core/format_settings.h"
#include "platform/core/user_notice.h"
#include "platform/db/query.h"
#include "platform/io/event_wait.h"
#include "platform/io/owner_only_path.h"
#include "platform/io/packet_splitter.h"
#include "platform/io/serial_port.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <chrono>
#include <span>

using namespace std::chrono_literals;

namespace korva::devices {

namespace {

// Windows-style names are kept in upper case, as the plant writes them; a device path
// keeps its case, which Linux tells apart.
QString nomePorta(const QString &texto)
{
    // Example: "com3" becomes "COM3", and "/dev/ttyUSB0" stays as it is.
    return texto.startsWith(u'/') ? texto : texto.toUpper();
}

QString primeiroCaracter(const QString &texto)
{
    // Only the first character is kept; an empty column gives an empty string.
    return texto.left(1);
}

// The name of the port settings file inside the station folder (PastaTemporaria). It is read when
// a record is not parametrized and written when a connected port closes.
const QString arquivoPortas = QStringLiteral("PORT.INI");
// The address a scale socket was asked to connect to ("host:port"): a socket forgets the
// port of a connection that failed, and the warning names it.
constexpr char propriedadeEndereco[] = "korvaEnderecoBalanca";
// The rates each device's port takes from the configuration; others leave the port's rate.
constexpr int taxasBalanca[] = {110,   300,   600,   1200,   2400,   4800,   9600,  14400,
                                19200, 38400, 56000, 57600, 115200, 128000, 256000};
constexpr int taxasLeitor[] = {2400, 4800, 9600, 14400, 19200, 38400};

void avisar(const QString &texto, std::stop_token parar)
{
    // Every warning here carries the common title from TituloAdvertencia.
    notifyUser({UserNotice::Kind::Warning, TituloAdvertencia(), texto}, std::move(parar));
}

void avisarDispositivoDesconhecido(std::stop_token parar)
{
    avisar(QStringLiteral("Dispositivo desconhecido.\rEntre em contato com o suporte técnico!"), std::move(parar));
}

io::Parity paridade(TParidadePeriferico p)
{
    switch (p) {
    case TParidadePeriferico::ppNenhum: return io::Parity::None;
    case TParidadePeriferico::ppPar: return io::Parity::Even;
    case TParidadePeriferico::ppImpar: return io::Parity::Odd;
    case TParidadePeriferico::ppMarca: return io::Parity::Mark;
    case TParidadePeriferico::ppEspaco: return io::Parity::Space;
    }
    // A value outside the five cases maps to no parity.
    return io::Parity::None;
}

io::FlowControl controleFluxo(TControleFluxo c)
{
    switch (c) {
    case TControleFluxo::cfNenhum: return io::FlowControl::None;
    case TControleFluxo::cfHardware: return io::FlowControl::Hardware;
    case TControleFluxo::cfSoftware: return io::FlowControl::Software;
    }
    return io::FlowControl::None;
}

// Applies only values within range; anything else keeps what the port already had. Example: with
// the scale rates, 9600 is applied and 9601 is ignored, and 9 data bits are ignored. Stop bits of
// 1 give one, 1.5 gives one and a half, and any other value, 2 or 0 included, gives two.
void configurarLinha(io::SerialPort &porta, const TLinhaSerial &linha, std::span<const int> taxasAceitas)
{
    if (std::ranges::find(taxasAceitas, linha.BitsSegundos) != taxasAceitas.end())
        porta.setBaudRate(linha.BitsSegundos);
    if (linha.BitsDados >= 5 && linha.BitsDados <= 8)
        porta.setDataBits(linha.BitsDados);
    porta.setStopBits(linha.BitsParada == 1 ? io::StopBits::One
                      : linha.BitsParada == 1.5 ? io::StopBits::OneAndHalf
                                                : io::StopBits::Two);
    porta.setParity(paridade(linha.Paridade));
    porta.setFlowControl(controleFluxo(linha.ControleFluxo));
}

// Opens a configured port and empties both buffers; an error here leaves it closed.
bool abrir(io::SerialPort &porta)
{
    try {
        porta.open();
        // Both buffers are emptied so that the first read sees only data that arrived after the
        // open.
        porta.clearBuffers(true, true);
        return true;
    } catch (...) {
        porta.close();
        return false;
    }
}

// The folder exists from the first configuration on; where it may not be used, that is
// said where it is read.
void prepararPastaEstacao() noexcept
{
    // Creates the folder if it can. Any failure is swallowed here because carregarPortIni and
    // GravarConfiguracaoPorta call PastaTemporaria again and deal with its error themselves.
    try {
        PastaTemporaria();
    } catch (...) {
    }
}

// Gives the port the settings the station's "PORT.INI" holds for it. False, after warning
// why, when the folder or the file is not this user's alone: its settings would choose
// the device the station reads.
bool carregarPortIni(io::SerialPort &porta, std::stop_token parar)
{
    QString arquivo;
    try {
        // PastaTemporaria throws Failure when the folder cannot be used; that message becomes the
        // warning.
        arquivo = QDir(PastaTemporaria()).filePath(arquivoPortas);
    } catch (const Failure &f) {
        avisar(f.message(), std::move(parar));
        return false;
    }
    // An empty reason means the file passed the ownership check.
    if (const QString motivo = io::untrustedPathReason(arquivo, io::PathKind::File, io::currentOwner()); !motivo.isEmpty()) {
        avisar(QStringLiteral("O arquivo de configurações de porta \"%1\" não pode ser usado: %2.\r"
                              "Apague-o ou deixe-o só para o seu usuário (chmod 600).")
                   .arg(QDir::toNativeSeparators(arquivo), motivo),
               std::move(parar));
        return false;
    }
    porta.loadSettings(arquivo);
    return true;
}

// A parametrized record sets the port name and the line settings, using the scale's list of rates.
// Otherwise PORT.INI configures the port, and a file that cannot be used ends the attempt. In both
// cases the checks below use the record's PortaComunicacao: an empty name returns false without a
// warning, and an unavailable name is warned about. True only when the port opened.
bool configurarBalancaSerial(io::SerialPort &porta, const TParametrizacaoPeriferico &c, std::stop_token parar)
{
    if (c.Parametrizado) {
        porta.setPort(c.PortaComunicacao);
        configurarLinha(porta, c.LinhaBalanca, taxasBalanca);
    } else if (!carregarPortIni(porta, parar)) {
        return false;
    }
    if (c.PortaComunicacao.isEmpty())
        return false;
    if (!PortaSerialDisponivel(c.PortaComunicacao)) {
        avisar(MensagemPortaIndisponivel(c.PortaComunicacao), std::move(parar));
        return false;
    }
    return abrir(porta);
}

// Aborts any earlier connection and waits 250 ms. It then checks the address and a port from 1 to
// 65535, records "host:port" for AguardarConexaoBalanca's warning, and starts a connection that
// completes later. A blank address, or a port such as 0 or 70000, is reported in a warning instead
// of being connected.
void conectarBalancaRede(QTcpSocket &socket, const TParametrizacaoPeriferico &c, std::stop_token parar)
{
    try {
        socket.abort();
        // A scale's network adapter takes a moment to free the connection it had.
        if (!io::pauseFor(250ms, parar))
            return;
        if (c.balancaIP.trimmed().isEmpty())
            throw std::runtime_error("Endereço da balança não informado.");
        if (c.balancaIpPorta <= 0 || c.balancaIpPorta > 65535)
            throw std::runtime_error("Porta TCP da balança inválida.");
        socket.setProperty(propriedadeEndereco, QStringLiteral("%1:%2").arg(c.balancaIP, QString::number(c.balancaIpPorta)));
        socket.connectToHost(c.balancaIP.trimmed(), quint16(c.balancaIpPorta));
    } catch (const std::exception &e) {
        avisar(QStringLiteral("Não foi possível abrir a porta de comunicação \"%1:%2\r%3")
                   .arg(c.balancaIP, QString::number(c.balancaIpPorta), QString::fromUtf8(e.what())),
               std::move(parar));
    }
}

}  // namespace

// Compares case-insensitively. Anything not matched, an empty column included, gives space parity.
// Example: "par" gives even parity and "" gives space parity.
TParidadePeriferico ParidadeDoTexto(const QString &texto)
{
    const QString t = texto.toUpper();
    if (t == QLatin1String("NENHUM"))
        return TParidadePeriferico::ppNenhum;
    if (t == QLatin1String("PAR"))
        return TParidadePeriferico::ppPar;
    if (t == QStringLiteral("ÍMPAR"))
        return TParidadePeriferico::ppImpar;
    if (t == QLatin1String("MARCA"))
        return TParidadePeriferico::ppMarca;
    return TParidadePeriferico::ppEspaco;
}

// Anything but HARDWARE or SOFTWARE, in any case, gives no flow control.
TControleFluxo ControleFluxoDoTexto(const QString &texto)
{
    const QString t = texto.toUpper();
    if (t == QLatin1String("HARDWARE"))
        return TControleFluxo::cfHardware;
    if (t == QLatin1String("SOFTWARE"))
        return TControleFluxo::cfSoftware;
    return TControleFluxo::cfNenhum;
}

// The scale items of a station are joined with ANSI outer joins: a station without items,
// or an item without a scale model, still gives its row.
QStringList SqlParametrizacaoPeriferico()
{
    // Each NVL prefers the item's value (PBI) and falls back to the station's (P). ROTINA falls
    // back to 'G' and TAMANHO_BUFFER to 0. The list ends with its WHERE clause, so callers can
    // append AND conditions.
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

// Returns a default record, with Parametrizado left at its default, when no row matches. Otherwise
// it copies the current row's columns into the record and checks the decimals, throwing Failure
// when they are out of range.
TParametrizacaoPeriferico CarregarParametrizacaoPeriferico(int codigoEmpresa, const QString &nomeEstacao, int itemBalanca)
{
    TParametrizacaoPeriferico r;

    db::Query q(QStringLiteral("Data_Base"));
    QStringList sql = SqlParametrizacaoPeriferico();
    // A non-zero item selects exactly that item. Zero selects the station's default item; an item
    // without PADRAO counts as default, and so does a station with no items at all, whose joined
    // columns are null.
    if (itemBalanca != 0) {
        sql << QStringLiteral("   AND PBI.ID_PARAMETRO_BALANCA_ITEM = :ITEM_BALANCA");
    } else {
        // The station's default item; the neutral comparison keeps :ITEM_BALANCA in the text.
        sql << QStringLiteral("   AND NVL(PBI.PADRAO,1) = 1") << QStringLiteral("   AND :ITEM_BALANCA = :ITEM_BALANCA");
    }
    q.sql() = sql;
    q.param(QStringLiteral("NOME_ESTACAO")).setAsString(nomeEstacao);
    q.param(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(codigoEmpresa);
    // Bound in both branches, since both texts name :ITEM_BALANCA.
    q.param(QStringLiteral("ITEM_BALANCA")).setAsInteger(itemBalanca);
    q.open();
    if (q.isEmpty())
        return r;

    auto inteiro = [&q](const QString &coluna) { return q.field(coluna).asInteger(); };
    // curto narrows the integer to 16 bits for the record's short fields.
    auto curto = [&q](const QString &coluna) { return std::int16_t(q.field(coluna).asInteger()); };
    auto real = [&q](const QString &coluna) { return q.field(coluna).asFloat(); };
    auto texto = [&q](const QString &coluna) { return q.field(coluna).asString(); };
    auto porta = [&](const QString &coluna) { return nomePorta(texto(coluna)); };
    // sim is true only for 1; every other value gives false.
    auto sim = [&](const QString &coluna) { return inteiro(coluna) == 1; };
    // A serial device's five line columns: BITS_SEGUNDOS and the others between the
    // device's prefix and suffix (EQUIP_CLAS_BITS_SEGUNDOS, BITS_SEGUNDOS_LEITOR_2).
    enum class Parada { Real, Inteira };
    // Example: prefix EQUIP_CLAS_ with no suffix reads EQUIP_CLAS_PARIDADE, and no prefix with
    // _LEITOR reads PARIDADE_LEITOR. Parada::Inteira reads the stop bits with asInteger instead of
    // asFloat.
    auto linha = [&](const QString &prefixo, const QString &sufixo, Parada parada = Parada::Real) {
        auto coluna = [&](const char *nome) { return prefixo + QLatin1String(nome) + sufixo; };
        return TLinhaSerial{inteiro(coluna("BITS_SEGUNDOS")), inteiro(coluna("BITS_DADOS")),
                            parada == Parada::Real ? real(coluna("BITS_PARADA")) : inteiro(coluna("BITS_PARADA")),
                            ParidadeDoTexto(texto(coluna("PARIDADE"))), ControleFluxoDoTexto(texto(coluna("CONTROLE_FLUXO")))};
    };

    // Set only once a row was found. The configure functions use it to choose between these
    // settings and PORT.INI.
    r.Parametrizado = true;
    r.ArmazenaBuffer = sim("ARMAZENA_BUFFER");
    r.Balanca = texto("NOME_MODELO_BALANCA").toUpper();
    r.TipoRotinaBalanca = texto("ROTINA").toUpper();
    r.PortaComunicacao = porta("PORTA");
    r.TempoEspera = inteiro("SLEEP");
    r.CaracterEstab = primeiroCaracter(texto("CARACTER_ESTAB"));
    r.CaracterOsc = primeiroCaracter(texto("CARACTER_ZERADA"));
    r.MascaraStringPeso = texto("MASCARA_STRING_PESO");
    r.UtilizaEstabilizacaoBalanca = inteiro("UTILIZA_ESTABILIZACAO_BALANCA");
    r.UtilizaEstabilizacaoBalancao = inteiro("UTILIZA_ESTABILIZACAO_BALANCAO");
    r.TamanhoBuffer = inteiro("TAMANHO_BUFFER");
    r.TamanhoString = inteiro("TAMANHO_STRING");
    r.NumeroDecimais = inteiro("NUMERO_DECIMAIS");
    r.CaracterInicio = inteiro("INICIO_STRING");
    r.CaracterFim = inteiro("FIM_STRING");
    r.PosicoesInicioPeso = inteiro("POSICOES_PESO");
    r.PosicoesInicioEstab = inteiro("POSICOES_ESTAB");
    r.QuantidadeVerificacaoPeso = inteiro("QUANTIDADE_VERIFICACAO_PESO");
    // A whole number on purpose: stored station settings have always been read this way.
    r.VariacaoVerificacaoPeso = inteiro("VARIACAO_VERIFICACAO_PESO");
    // The scale's line uses the unsuffixed columns, which already hold the item's values in place
    // of the station's.
    r.LinhaBalanca = linha({}, {});
    r.IntervaloPeso = inteiro("INTERVALO_PESO");

    r.PortaComunicacaoLeitor = porta("PORTA_LEITOR");
    r.TipoLeitor = texto("TIPO_LEITOR");
    r.StringInicioLeitor = texto("STRING_INICIO_LEITOR");
    r.StringFimLeitor = texto("STRING_FIM_LEITOR");
    r.LinhaLeitor = linha({}, QStringLiteral("_LEITOR"));
    r.EnviarFeedBackLeitorSerial = inteiro("ENVIAR_FEEDBACK_LEITOR_SERIAL");
    r.FormaEnvioPeso = inteiro("FORMA_ENVIO_PESO");
    r.PosicaoInicioIndicadorPesagem = inteiro("POSICAO_INICIO_SEQ_PESAGEM");
    r.TamanhoIndicadorPesagem = inteiro("TAMANHO_SEQ_PESAGEM");

    r.AtivaLeitor2 = inteiro("ATIVA_LEITOR_2");
    r.PortaComunicacaoLeitor2 = porta("PORTA_LEITOR_2");
    r.TipoLeitor2 = texto("TIPO_LEITOR_2");
    r.StringInicioLeitor2 = texto("STRING_INICIO_LEITOR_2");
    r.StringFimLeitor2 = texto("STRING_FIM_LEITOR_2");
    r.LinhaLeitor2 = linha({}, QStringLiteral("_LEITOR_2"));
    r.EnviarFeedBackLeitorSerial2 = inteiro("ENV_FEEDBACK_LEITOR_SERIAL_2");

    r.PortaComunicacaoLeitorPH = porta("PORTA_LEITOR_PH");
    r.TipoLeitorPH = texto("TIPO_LEITOR_PH");
    r.LinhaLeitorPH = linha({}, QStringLiteral("_LEITOR_PH"));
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
    // Whole stop bits on purpose, unlike the other devices: stored equipment settings are read this way.
    r.LinhaEquipClas = linha(QStringLiteral("EQUIP_CLAS_"), {}, Parada::Inteira);
    r.PosicaoInicialToucinho = curto("EQUIP_CLAS_INICIO_TOUCINHO");
    r.TamanhoToucinho = curto("EQUIP_CLAS_TAMANHO_TOUCINHO");
    r.PosicaoInicialLombo = curto("EQUIP_CLAS_INICIO_LOMBO");
    r.TamanhoLombo = curto("EQUIP_CLAS_TAMANHO_LOMBO");
    r.PosicaoCarneMagra = curto("EQUIP_CLAS_INICIO_PCM");
    r.TamanhoCarneMagra = curto("EQUIP_CLAS_TAMANHO_PCM");

    r.ComandoLeituraPrix = curto("COMANDO_LEITURA_BALANCA");
    r.protocoloBalancaPrix = curto("PROTOCOLO_CAPTURA_PESO");
    r.trocarProdBalancaZerada = curto("TROCAR_PROD_BALANCA_ZERADA");
    // The same column as protocoloBalancaPrix on purpose: both follow the item's capture protocol.
    r.protocoloCapturaPeso = curto("PROTOCOLO_CAPTURA_PESO");
    r.portaImpressora1 = texto("PORTA_IMPRESSORA_1");
    r.portaImpressora2 = texto("PORTA_IMPRESSORA_2");
    r.balancaComunicacao = texto("COMUNICACAO");
    r.balancaIP = texto("IP");
    r.balancaIpPorta = inteiro("IP_PORTA");
    r.terminalDIF = curto("TERMINAL_DIF");
    r.detectar_porta_serial = curto("detectar_porta_serial");
    // Both ids are kept as values built from a float read; GravarPortaSerialBalanca passes the
    // item id back as a float.
    r.id_parametro_balanca_item = db::Value(real("ID_PARAMETRO_BALANCA_ITEM"));
    r.id_parametro_balanca = db::Value(real("ID_PARAMETRO_BALANCA"));

    // Beyond these, 10 raised to the decimals makes every weight 0 or infinite.
    if (r.NumeroDecimais < 0 || r.NumeroDecimais > MaximoCasasDecimaisPeso) {
        // The whole load fails, naming the station and the item, rather than returning a record
        // with unusable decimals.
        throw Failure(QStringLiteral("A parametrização da balança da estação \"%1\" (item %2) tem NUMERO_DECIMAIS = %3: "
                                     "as casas decimais do peso vão de 0 a %4.\rCorrija a parametrização da balança.")
                          .arg(nomeEstacao, r.id_parametro_balanca_item.toText(), QString::number(r.NumeroDecimais),
                               QString::number(MaximoCasasDecimaisPeso)));
    }
    return r;
}

QString TituloAdvertencia()
{
    return QStringLiteral(".:: Advertência ::.");
}

QString MensagemPortaIndisponivel(const QString &porta)
{
    return QStringLiteral("Porta de Comunicação parametrizada \"%1\" não existe ou está indisponível.").arg(porta);
}

// Places the station folder as a fixed subfolder of the system temp folder, or as tmp/KORVA/ under
// the root when the temp path is empty, always with a trailing slash. It creates the folder for
// the owner only, then throws Failure if the folder is not the current user's alone. Every call
// repeats the check, so callers that must not throw wrap it.
QString PastaTemporaria()
{
    const QString temporaria = QDir::tempPath();
    const QString pasta = temporaria.isEmpty() ? QDir::rootPath() + QStringLiteral("tmp/KORVA/")
                                               : QDir(temporaria).filePath(QStringLiteral("VELQUORA")) + u'/';
    io::createOwnerOnlyFolder(pasta);
    if (const QString motivo = io::untrustedPathReason(pasta, io::PathKind::Folder, io::currentOwner()); !motivo.isEmpty()) {
        throw Failure(QStringLiteral("A pasta da estação \"%1\" não pode ser usada: %2.\r"
                                     "Ela guarda as configurações de porta (PORT.INI); apague-a ou deixe-a só para o seu "
                                     "usuário (chmod 700).")
                          .arg(QDir::toNativeSeparators(pasta), motivo));
    }
    return pasta;
}

bool ConfigurarPortaBalanca(io::SerialPort *porta, const TParametrizacaoPeriferico &configuracao, std::stop_token parar)
{
    // The folder is prepared first so that closing the port below can save PORT.INI into it.
    prepararPastaEstacao();
    // Closes the port first, saving its settings if it was connected. A null port is warned about
    // as an unknown device.
    FecharDispositivo(porta);
    if (!porta) {
        avisarDispositivoDesconhecido(std::move(parar));
        return false;
    }
    return configurarBalancaSerial(*porta, configuracao, std::move(parar));
}

// Returns false even when the connection starts: connecting finishes later, and
// AguardarConexaoBalanca tells whether it succeeded.
bool ConfigurarPortaBalanca(QTcpSocket *socket, const TParametrizacaoPeriferico &configuracao, std::stop_token parar)
{
    prepararPastaEstacao();
    FecharDispositivo(socket);
    if (!socket) {
        avisarDispositivoDesconhecido(std::move(parar));
        return false;
    }
    conectarBalancaRede(*socket, configuracao, std::move(parar));
    return false;
}

bool ConfigurarPortaBalanca(DispositivoBalanca dispositivo, const TParametrizacaoPeriferico &configuracao, std::stop_token parar)
{
    // Calls the overload for the pointer the variant holds, with the same record and stop token.
    return std::visit([&](auto *d) { return ConfigurarPortaBalanca(d, configuracao, std::move(parar)); }, dispositivo);
}

// Checks the reader's start and end marks before touching the port. It then takes the port name
// from the record, or from PORT.INI when the record is not parametrized, checks that the port is
// available, and applies the record's line with the reader's rates. When a splitter is given, it
// gets the port and the marks. True only when the port opened.
bool ConfigurarPortaLeitor(io::SerialPort *porta, io::PacketSplitter *pacote, const TParametrizacaoPeriferico &c,
                           std::stop_token parar)
{
    prepararPastaEstacao();
    FecharDispositivo(porta);
    if (!porta) {
        avisarDispositivoDesconhecido(std::move(parar));
        return false;
    }
    const QByteArray inicio = toAnsi(c.StringInicioLeitor);
    const QByteArray fim = toAnsi(c.StringFimLeitor);
    try {
        // Bad marks stop the set-up with a warning that points to the two columns to correct.
        io::PacketSplitter::checkMarks(inicio, fim);
    } catch (const io::PacketFramingError &e) {
        avisar(e.message() + QStringLiteral("\rCorrija STRING_INICIO_LEITOR e STRING_FIM_LEITOR na parametrização da estação."),
               std::move(parar));
        return false;
    }
    QString nomePorta = c.PortaComunicacaoLeitor;
    if (!c.Parametrizado) {
        if (!carregarPortIni(*porta, parar))
            return false;
        nomePorta = porta->port();
    }
    if (!PortaSerialDisponivel(nomePorta)) {
        avisar(MensagemPortaIndisponivel(nomePorta), std::move(parar));
        return false;
    }
    // Only a parametrized record overrides what PORT.INI set, and it does so after the
    // availability check.
    if (c.Parametrizado) {
        porta->setPort(nomePorta);
        configurarLinha(*porta, c.LinhaLeitor, taxasLeitor);
    }
    if (pacote) {
        pacote->setComPort(porta);
        pacote->setMarks(inicio, fim);
    }
    return abrir(*porta);
}

// Saves the settings of a connected port to PORT.INI in the station folder (the empty folder
// argument), then empties the buffers and closes. Every error is swallowed, so closing never
// throws.
void FecharDispositivo(io::SerialPort *porta) noexcept
{
    if (!porta)
        return;
    try {
        if (porta->connected())
            GravarConfiguracaoPorta(porta, QString(), arquivoPortas);
        porta->clearBuffers(true, true);
        porta->close();
    } catch (...) {
    }
}

void FecharDispositivo(QTcpSocket *socket) noexcept
{
    if (!socket)
        return;
    try {
        if (socket->state() != QAbstractSocket::UnconnectedState) {
            // A graceful disconnect may leave the socket closing while unsent data goes out. The
            // abort below then drops it at once, so the socket is unconnected on return.
            socket->disconnectFromHost();
            if (socket->state() != QAbstractSocket::UnconnectedState)
                socket->abort();
        }
    } catch (...) {
    }
}

void FecharDispositivo(QTcpServer *servidor) noexcept
{
    if (!servidor)
        return;
    try {
        // A server that is not listening is left as it is. Otherwise each client socket that is
        // its child is aborted before it stops listening.
        if (servidor->isListening()) {
            for (QTcpSocket *cliente : servidor->findChildren<QTcpSocket *>())
                cliente->abort();
            servidor->close();
        }
    } catch (...) {
    }
}

void FecharDispositivo(DispositivoBalanca dispositivo) noexcept
{
    std::visit([](auto *d) { FecharDispositivo(d); }, dispositivo);
}

void GravarConfiguracaoPorta(io::SerialPort *porta, const QString &pasta, const QString &arquivo) noexcept
{
    try {
        // A blank folder argument means the station folder. Any failure, PastaTemporaria's
        // included, is swallowed.
        const QString destino = QDir(pasta.trimmed().isEmpty() ? PastaTemporaria() : pasta).filePath(arquivo);
        // Settings are not written into a file that others could have changed either.
        if (porta && io::untrustedPathReason(destino, io::PathKind::File, io::currentOwner()).isEmpty())
            porta->storeSettings(destino);
    } catch (...) {
    }
}

bool PortaSerialDisponivel(const QString &porta)
{
    return io::SerialPort::isAvailable(porta);
}

// Waits up to 600 ms, woken on each state change, until the socket is connected or has fallen back
// to unconnected. Connected gives true, and a stop gives false silently. Otherwise the warning
// names the address conectarBalancaRede recorded, or the peer's name and port when none was
// recorded, and the result is false.
bool AguardarConexaoBalanca(QTcpSocket *socket, std::stop_token parar)
{
    if (!socket)
        return false;
    io::EventWait espera(parar);
    espera.wakeOn(socket, &QAbstractSocket::stateChanged);
    espera.until([socket] {
        const auto estado = socket->state();
        return estado == QAbstractSocket::ConnectedState || estado == QAbstractSocket::UnconnectedState;
    }, 600ms);
    if (socket->state() == QAbstractSocket::ConnectedState)
        return true;
    if (parar.stop_requested())
        return false;
    QString endereco = socket->property(propriedadeEndereco).toString();
    if (endereco.isEmpty())
        endereco = QStringLiteral("%1:%2").arg(socket->peerName(), QString::number(socket->peerPort()));
    avisar(MensagemPortaIndisponivel(endereco), std::move(parar));
    return false;
}

// Reopens the port under the given name and returns up to 1024 bytes as text. It waits at most 124
// ms (31 × 4 ms), less once bytes arrive. A failed open or a silent port gives an empty string.
// The port stays open under that name afterwards, and porta must not be null.
QString LerPortaSerial(io::SerialPort *porta, const QString &nomePorta, std::stop_token parar)
{
    porta->close();
    porta->setPort(nomePorta);
    try {
        porta->open();
    } catch (const io::SerialPortError &) {
        return {};
    }
    // The scale sends on its own, several times a second; a short look tells whether it is there.
    io::EventWait espera(std::move(parar));
    espera.wakeOn(porta, &io::SerialPort::dataReceived);
    espera.until([porta] { return porta->bytesAvailable() > 0; }, 31 * 4ms);
    return fromAnsi(porta->read(1024));
}

// Runs only for items with detectar_porta_serial = 1 and a port. If the current port answers,
// nothing changes. Otherwise COM1 to COM20 are tried in order, ending at the first that answers or
// on a stop. Example: the configured COM3 is silent and COM5 answers, so COM5 is stored for the
// item. When no port answers, the user is warned. A found port equal to the record's is not stored
// again.
void DetectarPortaSerialBalanca(const TParametrizacaoPeriferico &configuracao, io::SerialPort *porta, std::stop_token parar)
{
    if (configuracao.detectar_porta_serial != 1 || !porta)
        return;
    if (!LerPortaSerial(porta, porta->port(), parar).isEmpty())
        return;
    QString encontrada;
    for (int n = 1; n <= 20 && encontrada.isEmpty() && !parar.stop_requested(); ++n) {
        const QString nome = QStringLiteral("COM%1").arg(n);
        if (!LerPortaSerial(porta, nome, parar).isEmpty())
            encontrada = nome;
    }
    if (parar.stop_requested())
        return;
    if (encontrada.isEmpty()) {
        notifyUser({UserNotice::Kind::Warning, QString(),
                    QStringLiteral("Atenção! Balança não localizada! Verifique se a Balança está ligada e conectada na Estação de Trabalho!!")},
                   parar);
        return;
    }
    if (encontrada != configuracao.PortaComunicacao)
        GravarPortaSerialBalanca(configuracao, encontrada);
}

// A blank name is ignored. Otherwise a database procedure records the port for this scale item,
// keyed by the item id, as soon as the statement runs.
void GravarPortaSerialBalanca(const TParametrizacaoPeriferico &configuracao, const QString &nomePorta)
{
    if (nomePorta.trimmed().isEmpty())
        return;
    db::Query q(QStringLiteral("Data_Base"));
    q.sql() = QStringList{QStringLiteral("begin korva_pcp.pkg_parametro_balanca_item.setar_porta_serial_balanca("
                                         ":p_id_parametro_balanca_item, :p_porta); end;")};
    q.param(QStringLiteral("p_id_parametro_balanca_item")).setAsFloat(configuracao.id_parametro_balanca_item.toDouble());
    q.param(QStringLiteral("p_porta")).setAsString(nomePorta);
    q.execSql();
}

// Keeps only the ASCII digits 0 to 9, in order: "12,5 kg" gives "125".
QString SomenteDigitos(const QString &texto)
{
    QString digitos;
    for (QChar c : texto) {
        if (c >= u'0' && c <= u'9')
            digitos += c;
    }
    return digitos;
}

// With a comma as the decimal separator, every dot is taken as a thousands mark and removed, so
// "1.234,5" parses as 1234.5. With any other separator the text is parsed as it is. Returns padrao
// when parsing fails.
double TextoParaNumero(const QString &texto, double padrao)
{
    const FormatSettings formato = FormatSettings::current();
    QString t = texto;
    if (formato.decimalSeparator == u',')
        t.remove(u'.');
    double valor = 0;
    return parseFloat(t, valor, formato) ? valor : padrao;
}

}  // namespace korva::devices

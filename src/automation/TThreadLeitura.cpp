/*
 * Runs a production station's reading thread. The constructor works on the user-interface thread:
 * it takes the conveyor vendor from the chosen line, opens the OPC tags (Asuan) or the sockets,
 * reader and scale (other vendors), prepares the ProcessamentoCaixa and hands its query copies to
 * this thread. run() calls LeRetorno, which waits through the window's HandOffFields for a record
 * string from the vendor's source, and passes each record or error to the processing object until
 * it fails, returns false or a stop is requested. Work on the window's objects is queued to its
 * context object.
 */
#include "automation/TThreadLeitura.h"

#include "automation/error_catalogue.h"
#include "automation/hand_off_fields.h"
#include "automation/processamento_ciclo.h"
#include "automation/registro_producao_automatica.h"
#include "automation/station_devices.h"
#include "automation/station_queries.h"
#include "host/database_helpers.h"
#include "platform/core/date_time.h"
#include "platform/core/failure_handler.h"
#include "platform/core/user_notice.h"
#include "platform/db/query.h"
#include "platform/ui/ui_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTcpSocket>

#include <cstring>

namespace korva::automation {

namespace {

const QString kAsuan = QStringLiteral("Asuan");
const QString kAplipack = QStringLiteral("Aplipack");
const QString kTorfresma = QStringLiteral("Torfresma");
const QString kWR = QStringLiteral("WR Automação");
const QString kAdvertencia = QStringLiteral(".:: Advertência ::.");
// A reader text of another length than 25 stands for a box without reading.
const QString kRegistroZerado = QString(29, QLatin1Char('0')) + QLatin1Char('g');

// Folder set process-wide by setPastaBibliotecaOpc; a function-local static, so it exists on first
// use. When it is empty, pastaBibliotecaOpc falls back to the executable's folder.
QString &pastaOpc()
{
    static QString pasta;
    return pasta;
}

void advertir(const QString &texto, std::stop_token parar = {})
{
    notifyUser(UserNotice{UserNotice::Kind::Warning, kAdvertencia, texto}, std::move(parar));
}

// A name as the OPC library takes it: 8-bit (the low byte of each character), at most 100
// characters, zero-terminated in a zeroed buffer of 101 bytes.
std::array<char, 101> nomeOpc(const QString &nome)
{
    // Zero-initialised and written in at most 100 of its 101 bytes, so the name is always
    // terminated. A character above U+00FF keeps only its low byte: U+0141 becomes 0x41.
    std::array<char, 101> buffer{};
    const int n = int(std::min<qsizetype>(nome.size(), 100));
    for (int i = 0; i < n; ++i)
        buffer[size_t(i)] = char(nome.at(i).unicode() & 0xFF);
    return buffer;
}

QString textoDoValor(const OpcVariant &valor)
{
    // An empty variant and any unknown kind give an empty string.
    switch (valor.kind) {
    case OPC_VARIANT_INTEGER:
        return QString::number(valor.integer);
    case OPC_VARIANT_REAL:
        // Fifteen significant digits in 'g' format: 2.5 gives "2.5".
        return QString::number(valor.real, 'g', 15);
    case OPC_VARIANT_TEXT:
        // strnlen stops at the buffer's 256 bytes even when no zero is present; the bytes are read
        // as Latin-1.
        return QString::fromLatin1(valor.text, qsizetype(strnlen(valor.text, sizeof valor.text)));
    default:
        return {};
    }
}

// A number as the system writes it in a record string: no exponent, no trailing zeros.
QString numeroTexto(double valor)
{
    // For example, 1250.0 gives "1250", and 0.1 * 3 gives "0.3", because the fifteenth digit
    // rounds the binary error away.
    return QString::number(valor, 'g', 15);
}

// A text that must be a whole number, as the record string's fields are: a failure ends
// the cycle (ERROR_9999), as any conversion error does.
qint64 inteiro(const QString &texto)
{
    bool ok = false;
    // Surrounding whitespace is allowed: "  42 " gives 42, while "4a" or "" throws.
    const qint64 n = texto.trimmed().toLongLong(&ok);
    if (!ok)
        throw Failure(QStringLiteral("'%1' is not a valid integer value").arg(texto));
    return n;
}

double real(const QString &texto)
{
    bool ok = false;
    // A decimal comma is accepted as a dot: "1,25" gives 1.25.
    const double n = QString(texto.trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok)
        throw Failure(QStringLiteral("'%1' is not a valid floating point value").arg(texto));
    return n;
}

}  // namespace

// --- construction and set-up (user-interface thread) -----------------------------------------

TThreadLeitura::TThreadLeitura(EstacaoJanela &janela, std::unique_ptr<ProcessamentoCaixa> processamento)
    : janela_(janela), processamento_(std::move(processamento))
{
    setObjectName(QStringLiteral("ThreadLeitura"));
    // Without a processing object, the standard cycle processing is used.
    if (!processamento_)
        processamento_ = std::make_unique<ProcessamentoCiclo>();
    linha = janela_.linhaEscolhida();
    vEsteira = linha.FORNECEDOR_ESTEIRA_AUTOMAT;
    vImprimiEtiquetaErro = linha.imprime_etiqueta_erro;
    janela_.limparMonitoragem();
    // A raw pointer: it is deleted here only when construction fails; after that, liberar closes
    // the devices and deletes them on the window's thread.
    dispositivos_ = new StationDevices(janela_.campos(), janela_.contexto());
    CriaQuerys();
    // Asuan lines reach the PLC through the OPC library; every other vendor uses sockets or the
    // serial reader and scale.
    try {
        if (vEsteira == kAsuan)
            configurarOpc();
        else
            VerificarPerifericos();
    } catch (...) {
        // On a failed set-up, the OPC handles or devices opened so far are closed and the
        // exception goes on to the caller, so no thread object is built.
        DesconectarThread();
        delete dispositivos_;
        throw;
    }
    processamento_->preparar(*this);
    // The copies were used here on this thread; from now on they are the reading thread's.
    for (auto &[nome, q] : queries_) {
        q->close();
        q->moveToThread(this);
    }
}

TThreadLeitura::~TThreadLeitura()
{
    // Requests a stop and waits for run to end before freeing the queries it uses.
    Terminate();
    wait();
    LiberaQuerys();
}

void TThreadLeitura::setPastaBibliotecaOpc(const QString &pasta)
{
    pastaOpc() = pasta;
}

QString TThreadLeitura::pastaBibliotecaOpc()
{
    return pastaOpc().isEmpty() ? QCoreApplication::applicationDirPath() : pastaOpc();
}

void TThreadLeitura::Terminate()
{
    // Only signals the stop token; run and every wait given parada() see it and return.
    parada_.request_stop();
}

void TThreadLeitura::CriaQuerys()
{
    // Q_Aux starts without SQL: buscaLinhaDaPreEtiqueta and leRetornoAplipack set its text before
    // each lookup.
    const std::pair<const char *, QStringList> copias[] = {
        {"Q_Aux", {}},
        {"Q_Balanca", sql::Q_Balanca()},
        {"Q_ListaBalanca", sql::Q_ListaBalanca()},
        {"Q_LinhaProducao", sql::Q_LinhaProducao()},
    };
    for (const auto &[nome, texto] : copias) {
        // Each copy is its own query on the "Data_Base" connection name, kept in queries_ under
        // its object name.
        auto q = std::make_unique<db::Query>(QStringLiteral("Data_Base"));
        q->setObjectName(QString::fromLatin1(nome));
        q->sql() = texto;
        queries_[QString::fromLatin1(nome)] = std::move(q);
    }
}

void TThreadLeitura::LiberaQuerys()
{
    queries_.clear();
}

db::Query &TThreadLeitura::query(const QString &nome)
{
    auto it = queries_.find(nome);
    // A missing entry, or one after LiberaQuerys has cleared the map, throws; inside run that ends
    // the run as a failure.
    if (it == queries_.end() || !it->second)
        throw Failure(QStringLiteral("A consulta %1 não existe nesta leitura.").arg(nome));
    return *it->second;
}

void TThreadLeitura::gravarErroConfiguracao(const QString &mensagem, int idLinha)
{
    // Marks the thread as failed and not to be restarted, and stores the message with the line
    // through gravarProducaoAutomatica.
    vERRO = mensagem;
    janela_.campos().alterar([](HandOffFields::Campos &c) {
        c.vErroThread = true;
        c.vReiniciaThread = false;
    });
    RegistroProducaoAutomatica r;
    r.id_linha_producao = db::Value(idLinha);
    r.mensagem_erro = db::Value(mensagem);
    gravarProducaoAutomatica(r);
}

void TThreadLeitura::configurarOpc()
{
    // With 31, the loops below and in leRetornoAsuan run from 0 to 31 inclusive, that is over 32
    // data tags.
    QtdeTagLeitura = 31;
    try {
        opc_.carregar(pastaBibliotecaOpc());
        db::Query plc(QStringLiteral("Data_Base"));
        plc.sql() = sql::Q_ParametrosPLC();
        plc.param(QStringLiteral("codigo_empresa")).setAsInteger(linha.codigo_empresa);
        plc.param(QStringLiteral("estacao")).setAsString(janela_.nomeEstacao());
        plc.open();
        // When no parameter row exists for the company and station, the tag names stay empty.
        TagServer = plc.isEmpty() ? QString() : plc.field(QStringLiteral("PLC_TAG_SERVER")).asString();
        TagIdent = plc.isEmpty() ? QString() : plc.field(QStringLiteral("PLC_TAG_IDENTIFICADOR")).asString();
        TagRead = plc.isEmpty() ? QString() : plc.field(QStringLiteral("PLC_TAG_READ_ITEM1")).asString();
        TagWrite = plc.isEmpty() ? QString() : plc.field(QStringLiteral("PLC_TAG_WRITE_ITEM1")).asString();
        plc.close();
    } catch (const std::exception &e) {
        Log(QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()));
        gravarErroConfiguracao(erro::ERROR_9994, linha.id_linha_producao);
    }
    ConectaServidorOPC(TagServer);
    AdicionaTag(TagWrite, itemEscrita);
    AdicionaTag(TagIdent, itemIdentificador);
    for (int i = 0; i <= QtdeTagLeitura; ++i)
        AdicionaTag(TagRead + QLatin1Char('[') + QString::number(i) + QLatin1Char(']'), itensDados[size_t(i)]);
}

void TThreadLeitura::ConectaServidorOPC(const QString &servidor)
{
    try {
        if (!opc_.carregada())
            throw Failure(QStringLiteral("Biblioteca OPC não carregada"));
        const auto mysvrname = nomeOpc(servidor);
        // The machine and group names are passed as empty, zeroed buffers.
        const std::array<char, 101> mymachinename{};
        const std::array<char, 101> mygroupname{};
        int32_t myrate = 0;
        float mydeadband = 0;
        const bool myenablebuf = true;
        myconnectionhandle = opc_.ConnectOPC(mymachinename.data(), mysvrname.data(), myenablebuf ? -1 : 0);
        // A failed connection warns the user, stops the window's execution and aborts construction
        // through Abort, which the first catch below lets through.
        if (myconnectionhandle == -1) {
            Log(QStringLiteral("ConnectOPC: ") + opc_.ultimoErro());
            advertir(erro::ERROR_9995);
            janela_.ControlaExecucao(false);
            throw Abort();
        }
        mygrouphandle = opc_.AddOPCGroup(myconnectionhandle, mygroupname.data(), &myrate, &mydeadband);
        // At most 100 names are kept. myitemlist is filled from index 1, so slot 0 stays empty.
        const int itens = std::min(opc_.NumberOfOPCItems(myconnectionhandle), 100);
        myitemlist = QStringList(101, QString());
        for (int i = 0; i < itens; ++i) {
            std::array<char, 101> nome{};
            // Passing 100 of the 101 bytes keeps the copied name and its terminator inside the
            // zeroed buffer.
            opc_.GetOPCItemName(myconnectionhandle, i, nome.data(), 100);
            myitemlist[i + 1] = QString::fromLatin1(nome.data());
        }
    } catch (const Abort &) {
        throw;
    } catch (const std::exception &) {
        vERRO = erro::ERROR_9995;
        janela_.campos().alterar([](HandOffFields::Campos &c) {
            c.vErroThread = true;
            c.vReiniciaThread = false;
        });
    }
}

void TThreadLeitura::AdicionaTag(const QString &nome, int32_t &item)
{
    // Only Asuan lines have tags; for other vendors the item keeps its value.
    if (vEsteira != kAsuan)
        return;
    try {
        // Counted before the attempt, so a tag that fails still counts; DesconectarThread resets
        // the count.
        ++mynumselecteditems;
        const auto myitemname = nomeOpc(nome);
        if (!opc_.carregada() || myconnectionhandle == -1)
            throw Failure(QStringLiteral("Sem conexão OPC"));
        item = opc_.AddOPCItem(myconnectionhandle, mygrouphandle, myitemname.data());
        if (item == -1)
            throw Failure(opc_.ultimoErro());
    } catch (const std::exception &) {
        // Each failed tag records ERROR_9996 and marks the thread as failed; set-up continues with
        // the next tag.
        gravarErroConfiguracao(erro::ERROR_9996, vLinhaProducao);
    }
}

void TThreadLeitura::EscreveTag(int32_t item, const QString &valor)
{
    if (vEsteira != kAsuan)
        return;
    // A zeroed variant, and at most 255 bytes copied, so the text stays terminated. The value
    // always goes as text, and the server converts it to the item's type.
    OpcVariant variante{};
    variante.kind = OPC_VARIANT_TEXT;
    const QByteArray texto = valor.toLatin1().left(OPC_VARIANT_TEXT_SIZE - 1);
    std::memcpy(variante.text, texto.constData(), size_t(texto.size()));
    opc_.WriteOPCItem(myconnectionhandle, mygrouphandle, item, &variante, 0);
}

void TThreadLeitura::VerificarPerifericos()
{
    // The chosen line's row; endereco reads its host and port unless the line is "TODAS".
    db::Query &linhaProducao = query(QStringLiteral("Q_LinhaProducao"));
    linhaProducao.param(QStringLiteral("id_linha_producao")).setAsInteger(linha.id_linha_producao);
    linhaProducao.open();

    // "TODAS": the vendor of the user's lines, in this order of preference.
    db::Query todas(QStringLiteral("Data_Base"));
    todas.sql() = sql::Q_ValidaTodasLinhas();
    auto linhasDe = [&](const QString &fornecedor) {
        todas.close();
        todas.param(QStringLiteral("fornecedor")).setAsString(fornecedor);
        todas.open();
        return !todas.isEmpty();
    };
    if (linha.id_linha_producao == 0) {
        for (const QString &fornecedor : {kAplipack, kTorfresma, kWR}) {
            if (linhasDe(fornecedor)) {
                vEsteira = fornecedor;
                break;
            }
        }
    }
    // Host and port of the line, or for "TODAS" of the vendor's first line.
    auto endereco = [&](QString &host, int &porta) {
        // After the loop, todas holds the rows of the vendor that was chosen, or WR's empty result
        // when no vendor had lines, in which case the host is empty and the port is 0.
        db::Query &origem = linha.id_linha_producao == 0 ? todas : linhaProducao;
        host = origem.isEmpty() ? QString() : origem.field(QStringLiteral("host_automatizacao")).asString();
        porta = origem.isEmpty() ? 0 : origem.field(QStringLiteral("port_automatizacao")).asInteger();
    };
    // A port that cannot be opened only warns the user; construction continues.
    auto falhaPorta = [](const std::exception &e) {
        advertir(QStringLiteral("Não foi possível abrir a porta de comunicação \"") + QString::fromUtf8(e.what()));
    };

    if (vEsteira == kAplipack) {
        QString host;
        int porta = 0;
        endereco(host, porta);
        try {
            dispositivos_->conectarCliente(host, quint16(porta));
        } catch (const std::exception &e) {
            falhaPorta(e);
        }
        // Reached even when the connect above failed.
        devices::AguardarConexaoBalanca(dispositivos_->ssClientAutomatizacao(), parada());
    } else if (vEsteira == kTorfresma || vEsteira == kWR) {
        QString host;
        int porta = 0;
        endereco(host, porta);
        try {
            dispositivos_->abrirServidor(quint16(porta));
        } catch (const std::exception &e) {
            falhaPorta(e);
        }
    } else {
        // The serial path: the reader and scale, configured from this station's scale parameters.
        dispositivos_->criarLeitorEBalanca();
        db::Query &balanca = query(QStringLiteral("Q_Balanca"));
        balanca.param(QStringLiteral("NOME_ESTACAO")).setAsString(janela_.nomeEstacao());
        balanca.param(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(linha.codigo_empresa);
        balanca.open();
        // With no scale for this station and company, construction aborts.
        if (balanca.isEmpty()) {
            advertir(QStringLiteral("ATENÇÃO! Não existem balanças parametrizadas. Por favor verifique."));
            throw Abort();
        }
        parametroPeriferico = devices::CarregarParametrizacaoPeriferico(
            linha.codigo_empresa, janela_.nomeEstacao(), balanca.field(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM")).asInteger());
        parametrizado = true;
        // A terminal without a serial port cannot read boxes, so construction aborts.
        if (parametroPeriferico.TerminalSemPortaSerial != 0) {
            advertir(QStringLiteral("ATENÇÃO! Terminal sem porta serial configurada. Por favor verifique."));
            throw Abort();
        }
        CriaListaBalanca();
        SetarConfiguracaoLeitor();
        // Only the generic routine "G" sets objBalanca's parsing positions and sizes.
        if (parametroPeriferico.TipoRotinaBalanca == QLatin1String("G"))
            SetarConfiguracaoBalancaGenerica();
        // False until leRetornoSerial opens the weighing window, so LeituraGenerica ignores the
        // texts that come before it.
        pesagemAtiva = false;
        SetarConfiguracaoBalanca();
        // The line's timeout for a line chosen by name; a box's own line replaces it.
        vLimite = linha.timeout_pesagem;
    }
}

void TThreadLeitura::CriaListaBalanca()
{
    // Built once: a list that already has scales is kept as it is.
    if (!dispositivos_->FListaDeBalanca().empty())
        return;
    db::Query &lista = query(QStringLiteral("Q_ListaBalanca"));
    lista.param(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(linha.codigo_empresa);
    lista.param(QStringLiteral("NOME_ESTACAO")).setAsString(janela_.nomeEstacao());
    lista.open();
    for (lista.first(); !lista.eof(); lista.next()) {
        const devices::TParametrizacaoPeriferico rascunho = devices::CarregarParametrizacaoPeriferico(
            linha.codigo_empresa, janela_.nomeEstacao(), lista.field(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM")).asInteger());
        // Of each scale's parameters, only its communication kind is added to the list.
        dispositivos_->adicionarBalanca(rascunho.balancaComunicacao);
    }
    lista.close();
}

void TThreadLeitura::SetarConfiguracaoLeitor()
{
    devices::ConfigurarPortaLeitor(dispositivos_->ComPortLeitor(), dispositivos_->DataPacketLeitor(), parametroPeriferico,
                                   parada());
}

void TThreadLeitura::SetarConfiguracaoBalancaGenerica()
{
    const devices::TParametrizacaoPeriferico &p = parametroPeriferico;
    objBalanca.setPosicaoCaracterEstabilizacao(std::int16_t(p.PosicoesInicioEstab));
    objBalanca.setCaracterPesoEstavel(p.CaracterEstab);
    objBalanca.setPosicaoInicioPeso(std::int16_t(p.PosicoesInicioPeso));
    objBalanca.setTamanhoPeso(std::int16_t(p.TamanhoString));
    objBalanca.setCasasDecimaisPeso(std::int16_t(p.NumeroDecimais));
    objBalanca.setUtilizaEstabilizacaoBalanca(devices::TEstabilizacaoBalanca(p.UtilizaEstabilizacaoBalanca));
    objBalanca.setQuantidadeVerificacoesPeso(std::int16_t(p.QuantidadeVerificacaoPeso));
    objBalanca.setUtilizaProtocoloPrt1(p.protocoloBalancaPrix == 1);
    objBalanca.setTamanhoBuffer(std::int16_t(p.TamanhoBuffer));
    objBalanca.setCaracterInicioString(p.CaracterInicio);
}

void TThreadLeitura::SetarConfiguracaoBalanca()
{
    db::Query &balanca = query(QStringLiteral("Q_Balanca"));
    // "S" (serial) closes the network client and configures the serial port; "I" (network) is set
    // up only when its client is not connected yet.
    if (parametroPeriferico.balancaComunicacao == QLatin1String("S")) {
        devices::FecharDispositivo(dispositivos_->ssClientBalanca());
        // When the serial port for INDICE cannot be used, the scale is left unconfigured.
        if (!dispositivos_->usarPortaBalanca(balanca.field(QStringLiteral("INDICE")).asInteger(),
                                             parametroPeriferico.CaracterInicio, parametroPeriferico.CaracterFim))
            return;
        io::SerialPort *porta = dispositivos_->ComPortBalanca();
        devices::FecharDispositivo(porta);
        devices::ConfigurarPortaBalanca(porta, parametroPeriferico, parada());
        parametroPeriferico.id_parametro_balanca_item = balanca.field(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM")).value();
        devices::DetectarPortaSerialBalanca(parametroPeriferico, porta, parada());
    } else if (parametroPeriferico.balancaComunicacao == QLatin1String("I")
               && dispositivos_->ssClientBalanca()->state() != QAbstractSocket::ConnectedState) {
        devices::FecharDispositivo(dispositivos_->ComPortBalanca());
        devices::ConfigurarPortaBalanca(dispositivos_->ssClientBalanca(), parametroPeriferico, parada());
        devices::AguardarConexaoBalanca(dispositivos_->ssClientBalanca(), parada());
    }
}

void TThreadLeitura::DesconectarThread()
{
    if (vEsteira == kAsuan) {
        // exchange makes the removal happen once: a second call, from this or another thread, sees
        // -1 and skips it.
        const int32_t conexao = myconnectionhandle.exchange(-1);
        if (conexao != -1) {
            for (int32_t item : {itemEscrita, itemIdentificador})
                opc_.RemoveOPCItem(conexao, mygrouphandle, item);
            for (int32_t item : itensDados)
                opc_.RemoveOPCItem(conexao, mygrouphandle, item);
            opc_.RemoveOPCGroup(conexao, mygrouphandle);
            opc_.DisconnectOPC(conexao);
        }
        mynumselecteditems = 0;
        return;
    }
    // With no devices there is nothing to close.
    if (!dispositivos_)
        return;
    if (vEsteira == kAplipack || vEsteira == kTorfresma || vEsteira == kWR) {
        dispositivos_->fecharControladores();
    } else {
        pesagemAtiva = false;
        dispositivos_->fecharLeitorEBalanca();
    }
}

// --- steps on the user-interface thread -------------------------------------------------------

void TThreadLeitura::Aguardando()
{
    if (vEsteira == kAplipack) {
        janela_.mostrarProgresso(QStringLiteral("ERP Disponível - Aguardando Retorno Server Aplipack..."));
    } else if (vEsteira == kAsuan) {
        // Raising DSR here and lowering DSR and DTR in Sincronizar make up the handshake with the
        // PLC.
        EscreveTag(itemEscrita, QStringLiteral("1"));
        Log(QStringLiteral("DSR: ") + TagWrite + QStringLiteral(" = 1"));
        janela_.mostrarProgresso(QStringLiteral("ERP Disponível - Aguardando Retorno..."));
    } else {
        janela_.mostrarProgresso(QStringLiteral("ERP Disponível - Aguardando..."));
    }
}

void TThreadLeitura::Sincronizar()
{
    if (vEsteira == kAplipack) {
        janela_.mostrarProgresso(QStringLiteral("Executando Processo..."));
    } else if (vEsteira == kAsuan) {
        EscreveTag(itemEscrita, QStringLiteral("0"));
        Log(QStringLiteral("DSR: ") + TagWrite + QStringLiteral(" = 0"));
        EscreveTag(itemIdentificador, QStringLiteral("0"));
        Log(QStringLiteral("DTR: ") + TagIdent + QStringLiteral(" = 0"));
        janela_.mostrarProgresso(QStringLiteral("Processando Retorno..."));
    } else {
        janela_.mostrarProgresso(QStringLiteral("Lendo Peso..."));
    }
}

void TThreadLeitura::fila(std::function<void()> passo)
{
    // Queued on the window's context object, so the step runs later on that object's thread, and
    // Qt drops it if the object is gone.
    QMetaObject::invokeMethod(janela_.contexto(), std::move(passo), Qt::QueuedConnection);
}

void TThreadLeitura::Log(const QString &texto)
{
    // Called from both threads: it runs directly on the window's thread and is queued from the
    // reading thread.
    if (QThread::currentThread() == janela_.contexto()->thread())
        janela_.Monitoragem(texto);
    else
        fila([this, texto] { janela_.Monitoragem(texto); });
}

void TThreadLeitura::enfileirarAtualizacao()
{
    fila([this] { janela_.ExecutaBotaoAtualizar(); });
}

void TThreadLeitura::enfileirarAguardando()
{
    fila([this] { Aguardando(); });
}

void TThreadLeitura::executarSincronizar()
{
    // Waits for the step: on a PLC line it lowers the handshake tags, and only then may the
    // PLC write the next box's data tags; reading on before that could read a box half old
    // and half new.
    ui::runOnUiThread([this] { Sincronizar(); }, parada());
}

void TThreadLeitura::responderControlador(const QString &texto)
{
    // Only the socket-server vendors, Torfresma and WR, get an answer.
    if (!fornecedorSocketServidor())
        return;
    // A QPointer, because liberar may delete the devices before the queued step runs.
    QPointer<StationDevices> d = dispositivos_;
    fila([d, texto] {
        if (d)
            d->responder(texto);
    });
}

// --- the cycle (reading thread) --------------------------------------------------------------

bool TThreadLeitura::fornecedorSocketServidor() const
{
    return vEsteira == kTorfresma || vEsteira == kWR;
}

bool TThreadLeitura::repeteRegistro() const
{
    return vEsteira == kAsuan || fornecedorSocketServidor();
}

void TThreadLeitura::LimpaVariaveis()
{
    // A reader text that arrived while the previous box was being finished is the next
    // box's: the cycle takes it when it reads it, and only a new run starts without one.
    const bool novoProcesso = QThread::currentThread() != this;
    janela_.campos().alterar([novoProcesso](HandOffFields::Campos &c) {
        if (novoProcesso)
            c.vRetornoComPortLeitor.clear();
        c.vRetornoComPortBalanca.clear();
    });
    vERRO.clear();
    FRetorno.clear();
}

void TThreadLeitura::run()
{
    // Shows the waiting state once per run, and on Asuan lines raises DSR.
    enfileirarAguardando();
    // Cleared so that the first record of a run is not taken for a repeat.
    FStringAnterior.clear();
    while (!Terminated()) {
        try {
            LimpaVariaveis();
            FRetorno = LeRetorno();
        } catch (...) {
            processamento_->falhar(*this, failureMessage(std::current_exception()));
            break;
        }
        if (Terminated())
            break;
        // With nothing read and no error (a wait that ended, or a repeated text), the loop simply
        // reads again.
        if (FRetorno.isEmpty() && vERRO.isEmpty())
            continue;
        if (!FRetorno.isEmpty())
            emit registroLido(FRetorno);
        // A false result from processar ends the run.
        if (!processamento_->processar(*this))
            break;
    }
    // The window's termination handler, unless the window itself stopped this run (the
    // release below ends the run as well, so the stop is told apart first). Queued: the
    // window may be ending this thread meanwhile, and a window that is gone drops it.
    const bool paradaPelaJanela = Terminated();
    liberar();
    if (!paradaPelaJanela) {
        EstacaoJanela *janela = &janela_;
        fila([janela] { janela->ExecutarDepoisThread(); });
    }
}

void TThreadLeitura::liberar()
{
    pesagemAtiva = false;
    QPointer<StationDevices> d = dispositivos_;
    // The devices belong to the window's thread, so they are closed and deleted there.
    fila([d] {
        if (d) {
            d->fecharTudo();
            d->deleteLater();
        }
    });
    Log(QStringLiteral("Finally do execute \"LiberaQuerys\""));
    LiberaQuerys();
    Log(QStringLiteral("Finally do execute \"Terminate\""));
    // Makes Terminated() true, so run's loop and any later waits end.
    Terminate();
}

// --- reading a box ---------------------------------------------------------------------------

QString TThreadLeitura::LeRetorno()
{
    vERRO.clear();
    Log(QStringLiteral("Inicio GetValue"));
    // The vendor chosen at construction decides the source: OPC tags, a client socket, a server
    // socket or the serial reader.
    if (vEsteira == kAsuan)
        return leRetornoAsuan();
    if (vEsteira == kAplipack)
        return leRetornoAplipack();
    if (fornecedorSocketServidor())
        return leRetornoServidor();
    return leRetornoSerial();
}

QString TThreadLeitura::lerOpc(int32_t item, bool &falhou)
{
    OpcVariant valor{};
    OpcFileTime momento{};
    int32_t qualidade = OPC_QUALITY_BAD;
    // A missing library or connection counts as a failed read, and the library is not called.
    falhou = !opc_.carregada() || myconnectionhandle == -1
        || opc_.ReadOPCItem(myconnectionhandle, mygrouphandle, item, &valor, &momento, &qualidade) != 0;
    if (!falhou && item != itemIdentificador) {
        // The time stamp of a box's data (the identifier tag, read many times a second while
        // the line is idle, is not converted: the conversion costs more than the read).
        double mytimestamp = 0;
        opc_.ConvertFileTimeToVBDate(&momento, &mytimestamp);
    }
    return textoDoValor(valor);
}

QString TThreadLeitura::leRetornoAsuan()
{
    // The identifier tag is read many times a second while no box is shown: its lines go
    // to the log when its value changes, so that the log keeps what happened.
    const bool registrar = ultimoDTR_ != QLatin1String("0");
    if (registrar)
        Log(QStringLiteral("Info: Aguardando DTR = 1 para inciar leitura da tag's \"GetValue myitemdata99\""));
    bool falhou = false;
    QString v = lerOpc(itemIdentificador, falhou);
    if (falhou) {
        ultimoDTR_.clear();
        // A failure during a stop is not recorded as an error.
        if (!Terminated())
            vERRO = erro::ERROR_9996;
        // A read that keeps failing is tried again at the same pace, not at once.
        janela_.campos().pausar(parada(), intervaloLeituraDTR);
        return {};
    }
    // An empty identifier value is taken as "0", that is, no box.
    if (v.isEmpty())
        v = QStringLiteral("0");
    if (registrar || v != ultimoDTR_)
        Log(QStringLiteral("Valor DTR = ") + v);
    ultimoDTR_ = v;
    if (v != QLatin1String("1")) {
        // No box shown: the identifier tag is read again after a short pause.
        janela_.campos().pausar(parada(), intervaloLeituraDTR);
        return {};
    }
    Log(QStringLiteral("Try Balança DATA"));
    QString resultado;
    // Each data tag holds one character code: for example, values 48 and 65 give "0A". Empty tags
    // add nothing, while a failed read or a code outside 1 to 65535 drops the whole box with
    // ERROR_9997.
    for (int k = 0; k <= QtdeTagLeitura; ++k) {
        const QString valor = lerOpc(itensDados[size_t(k)], falhou);
        bool ok = !falhou;
        if (ok && !valor.isEmpty()) {
            const int codigo = valor.toInt(&ok);
            if (ok && codigo > 0 && codigo <= 0xFFFF)
                resultado += QChar(codigo);
            else
                ok = false;
            Log(QStringLiteral("\"GetValue myitemdata%1\" : valor retornado ").arg(k) + valor);
        }
        if (!ok) {
            if (!Terminated())
                vERRO = erro::ERROR_9997;
            return {};
        }
    }
    Log(QStringLiteral("String Lida Atual = ") + resultado);
    Log(QStringLiteral("FStringAnterior = ") + FStringAnterior);
    // A string equal to the last box's is returned empty, so run reads again.
    if (resultado == FStringAnterior)
        resultado.clear();
    Log(QStringLiteral("Valor Retorno Balanca: ") + resultado);
    return resultado;
}

void TThreadLeitura::buscaLinhaDaPreEtiqueta(const QStringList &texto, const QString &parametro, const db::Value &chave)
{
    // Q_Aux is shared: its SQL is replaced for each lookup.
    db::Query &aux = query(QStringLiteral("Q_Aux"));
    aux.close();
    aux.sql() = texto;
    aux.param(parametro).setValue(chave);
    aux.open();
    // With no pre-label row the result is ERROR_0004; otherwise the pre-label's own line supplies
    // the settings below.
    if (aux.isEmpty()) {
        vERRO = erro::ERROR_0004;
        aux.close();
        return;
    }
    vLinhaProducao = aux.field(QStringLiteral("id_linha_producao")).asInteger();
    aux.close();
    db::Query &linhaProducao = query(QStringLiteral("Q_LinhaProducao"));
    linhaProducao.close();
    linhaProducao.param(QStringLiteral("id_linha_producao")).setAsInteger(vLinhaProducao);
    linhaProducao.open();
    if (linhaProducao.isEmpty()) {
        vERRO = erro::ERROR_0014;
    } else {
        // The box's line decides whether error labels are printed and which weighing timeout
        // leRetornoSerial uses.
        vImprimiEtiquetaErro = linhaProducao.field(QStringLiteral("imprime_etiqueta_erro")).asInteger();
        vLimite = linhaProducao.field(QStringLiteral("timeout_pesagem")).asInteger();
    }
    linhaProducao.close();
}

QString TThreadLeitura::leRetornoAplipack()
{
    QString texto;
    // Takes the first queued client text that differs from vControleValor and drops the repeats
    // before it; if the wait ends without one, texto stays empty.
    janela_.campos().aguardar(parada(), [&](HandOffFields::Campos &c) {
        while (!c.textosCliente.isEmpty()) {
            const QString proximo = c.textosCliente.takeFirst();
            if (proximo != c.vControleValor) {
                texto = proximo;
                return true;
            }
        }
        return false;
    });
    if (texto.isEmpty())
        return {};
    Log(QStringLiteral("Retorno PLC: ") + texto);
    // Stored so that the same text arriving again is skipped.
    janela_.campos().alterar([&](HandOffFields::Campos &c) { c.vControleValor = texto; });
    if (Terminated())
        return {};
    if (texto.contains(QLatin1String("NO LEIDO"))) {
        vERRO = erro::ERROR_0023;
        return {};
    }
    // Fixed positions in the controller's text: characters 2 to 8 hold the label id and 20 to 24
    // the weight in kilograms. For example, "1.250" becomes "1,250", real() reads 1.25, and gramas
    // is "1250".
    const QString idEtiqueta = texto.mid(2, 7);
    const QString textoPeso = texto.mid(20, 5).replace(QLatin1Char('.'), QLatin1Char(','));
    const QString gramas = numeroTexto(real(textoPeso) * 1000);
    // Checked in order: a missing label id is reported before a missing weight.
    if (idEtiqueta.isEmpty() || idEtiqueta == QLatin1String("000000"))
        vERRO = erro::ERROR_0001;
    else if (gramas.isEmpty() || gramas == QLatin1String("0") || gramas == QLatin1String("00000")
             || gramas == QLatin1String("000000"))
        vERRO = erro::ERROR_0002;
    if (!vERRO.isEmpty())
        return {};
    db::Query &aux = query(QStringLiteral("Q_Aux"));
    aux.close();
    aux.sql() = sql::PreEtiquetaPorIdAlfa();
    aux.param(QStringLiteral("vIdAlfanumerico")).setAsString(idEtiqueta.isEmpty() ? QStringLiteral("0") : idEtiqueta);
    aux.open();
    if (aux.isEmpty()) {
        aux.close();
        vERRO = erro::ERROR_0004;
        return {};
    }
    const QString idPreEtiqueta = aux.field(QStringLiteral("id_pre_etiqueta")).asString();
    aux.close();
    buscaLinhaDaPreEtiqueta(sql::PreEtiquetaPorNumero(), QStringLiteral("id_pre_etiqueta"),
                            db::Value(inteiro(idPreEtiqueta)));
    if (!vERRO.isEmpty())
        return {};
    return registroAplipack(texto, idPreEtiqueta, gramas);
}

QString TThreadLeitura::registroAplipack(const QString &texto, const QString &idPreEtiqueta, const QString &gramas)
{
    // The record string is a 9-digit box number from characters 10 to 15, a 10-digit pre-label id,
    // "R1", three characters from position 16, "%", the grams and "g"; for example, "000123" and
    // id 45 start it with "000000123" followed by "0000000045".
    return CompletaZeros(QString::number(inteiro(texto.mid(10, 6))), 9) + CompletaZeros(idPreEtiqueta, 10)
        + QStringLiteral("R1") + texto.mid(16, 3) + QLatin1Char('%') + gramas + QLatin1Char('g');
}

QString TThreadLeitura::leRetornoServidor()
{
    QString texto;
    janela_.campos().aguardar(parada(), [&](HandOffFields::Campos &c) {
        while (!c.textosServidor.isEmpty()) {
            const QString proximo = c.textosServidor.takeFirst();
            QString erroLido;
            // Torfresma marks errors as ERRO1 to ERRO4 and WR as "NO READ"; the text is still
            // returned as the record, with vERRO set.
            if (vEsteira == kTorfresma) {
                if (proximo.contains(QLatin1String("ERRO1")))
                    erroLido = erro::ERROR_0024;
                else if (proximo.contains(QLatin1String("ERRO2")))
                    erroLido = erro::ERROR_0025;
                else if (proximo.contains(QLatin1String("ERRO3")))
                    erroLido = erro::ERROR_0026;
                else if (proximo.contains(QLatin1String("ERRO4")))
                    erroLido = erro::ERROR_0027;
            } else if (proximo.contains(QLatin1String("NO READ"))) {
                erroLido = erro::ERROR_0028;
            }
            // An error mark is read every time it comes; another text only when it is new.
            if (!erroLido.isEmpty())
                c.vControleValor.clear();
            if (proximo != c.vControleValor) {
                vERRO = erroLido;
                texto = proximo;
                c.vControleValor = texto;
                return true;
            }
        }
        return false;
    });
    if (texto.isEmpty())
        return {};
    Log(QStringLiteral("FStringAnterior   = ") + FStringAnterior);
    Log(QStringLiteral("String Lida Atual = ") + texto);
    if (texto == FStringAnterior) {
        // The same text again (a repeated error mark included) is not a new box.
        vERRO.clear();
        return {};
    }
    return texto;
}

QString TThreadLeitura::leRetornoSerial()
{
    QString resultado;
    QString texto;
    janela_.campos().aguardar(parada(), [&](HandOffFields::Campos &c) {
        // Takes and clears the reader text under the lock, so each text is used once.
        texto = c.vRetornoComPortLeitor.trimmed();
        c.vRetornoComPortLeitor.clear();
        return !texto.isEmpty();
    });
    if (!Terminated()) {
        // A 25-character text is a box; any other length becomes kRegistroZerado with ERROR_0019,
        // and the processing still receives it.
        if (texto.size() == 25) {
            resultado = texto;
        } else {
            resultado = kRegistroZerado;
            vERRO = erro::ERROR_0019 + QStringLiteral(": ") + texto;
        }
    }
    if (!resultado.isEmpty() && resultado != kRegistroZerado) {
        // Characters 9 to 18 of the reader text hold the pre-label number.
        const QString numero = resultado.mid(9, 10);
        if (numero.isEmpty() || numero == QLatin1String("0000000000"))
            vERRO = erro::ERROR_0001;
        else
            buscaLinhaDaPreEtiqueta(sql::PreEtiquetaPorNumero(), QStringLiteral("id_pre_etiqueta"),
                                    db::Value(inteiro(numero)));
        if (vERRO.isEmpty()) {
            // The weighing window: the scale is read on each of its texts for vLimite ms
            // (never cut short); the last weight read counts.
            pesagemAtiva = true;
            // Queued and not waited for, so the weighing window starts at once.
            fila([this] { Sincronizar(); });
            // For example, a vLimite of 3000 gives a window ending three seconds from now; every
            // scale text inside it is read.
            const auto limite = HandOffFields::Clock::now() + std::chrono::milliseconds(vLimite);
            const bool rede = parametroPeriferico.balancaComunicacao == QLatin1String("I");
            std::uint64_t vistas = 0;
            QString pesoLido;
            for (;;) {
                QString textoBalanca;
                const bool chegou = janela_.campos().aguardarAte(parada(), limite, [&](HandOffFields::Campos &c) {
                    // chegadasBalanca counts arrivals, so a text equal to the previous one still
                    // counts as new.
                    if (c.chegadasBalanca == vistas)
                        return false;
                    vistas = c.chegadasBalanca;
                    textoBalanca = rede ? c.vRetornossClientBalanca : c.vRetornoComPortBalanca.trimmed();
                    return true;
                });
                // A false result, from the deadline or a stop, ends the window.
                if (!chegou)
                    break;
                if (rede) {
                    // Network texts first go through objBalanca, stamped with the time of the
                    // reading.
                    objBalanca.setUltimaLeituraBalanca(localNow());
                    textoBalanca = objBalanca.geraStringLeitura(textoBalanca);
                }
                if (!textoBalanca.isEmpty()) {
                    const QString peso = LeituraGenerica(textoBalanca);
                    if (!peso.isEmpty())
                        pesoLido = peso;
                }
            }
            // A stop drops the box, and no weight read gives ERROR_0002; otherwise the grams of
            // the last weight are appended, so 1.25 kg adds "1250g".
            if (Terminated()) {
                resultado.clear();
            } else if (pesoLido.isEmpty()) {
                vERRO = erro::ERROR_0002;
            } else {
                resultado += numeroTexto(Peso_Gravar * 1000) + QLatin1Char('g');
            }
            pesagemAtiva = false;
        }
    }
    // The devices' buffers are cleared after every read, on the window's thread.
    QPointer<StationDevices> d = dispositivos_;
    fila([d] {
        if (d)
            d->limparBuffers();
    });
    return resultado;
}

QString TThreadLeitura::LeituraGenerica(const QString &texto)
{
    // Texts that arrive outside the weighing window give no weight.
    if (!pesagemAtiva)
        return {};
    // Reset first, so a parse that throws leaves 0 and not the previous box's weight.
    Peso_Gravar = 0;
    // A pause of TempoEspera ms before each text, which a stop can cut short.
    if (parametroPeriferico.TempoEspera > 0)
        janela_.campos().pausar(parada(), std::chrono::milliseconds(parametroPeriferico.TempoEspera));
    objBalanca.processarString(texto);
    Peso_Gravar = objBalanca.Peso();
    return numeroTexto(Peso_Gravar);
}

QString TThreadLeitura::CompletaZeros(const QString &texto, int largura)
{
    // Pads on the left and never cuts: ("45", 10) gives "0000000045", and a longer text is
    // returned whole.
    return texto.size() >= largura ? texto : QString(largura - texto.size(), QLatin1Char('0')) + texto;
}

}  // namespace korva::automation

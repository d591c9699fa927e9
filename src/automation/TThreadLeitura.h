#pragma once
// TThreadLeitura: the reading thread of the automated production window, one per run. Its
// constructor (on the user-interface thread) finds the run's conveyor vendor and opens its
// devices: the OPC connection and tags of an "Asuan" line (WTClient.so), the client socket
// of an "Aplipack" controller, the server socket of a "Torfresma" / "WR Automação"
// controller, or the barcode reader and the scales of a station without a controller. Its
// run() waits for the next box (LeRetorno) and hands what it read to the production cycle
// (ProcessamentoCaixa, by default ProcessamentoCiclo), which checks and registers the box or
// records its error, and answers the controller. It never touches a widget: the window's
// screen steps are queued to the user-interface thread.
//
// Waiting is event-driven: the device events store what arrived in the window's hand-off
// fields and wake the thread, which otherwise sleeps; a stop wakes it too. Only the PLC's
// identifier tag, which must be read, is read at a short fixed interval.

#include "automation/opc_client_library.h"
#include "automation/processamento_caixa.h"
#include "automation/station_devices.h"
#include "automation/station_window.h"
#include "devices/Rotinas.h"
#include "devices/U_RotinaBalanca.h"
#include "platform/db/value.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThread>

#include <array>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <stop_token>

namespace korva::db {
class Query;
}

namespace korva::automation {


class TThreadLeitura : public QThread {
    Q_OBJECT
public:
    /// Creates the thread (not started) and opens the devices of the window's current line.
    /// Runs on the user-interface thread. Throws korva::Abort when the set-up was abandoned
    /// after its own warning (no scales configured, no serial port, no OPC connection).
    /// Without a processing step the run uses the production cycle.
    explicit TThreadLeitura(EstacaoJanela &janela, std::unique_ptr<ProcessamentoCaixa> processamento = nullptr);
    ~TThreadLeitura() override;

    /// The folder the OPC client library is loaded from: the host executable's, unless set.
    static void setPastaBibliotecaOpc(const QString &pasta);
    static QString pastaBibliotecaOpc();
    /// How often the PLC's identifier tag is read while no box is shown.
    static constexpr std::chrono::milliseconds intervaloLeituraDTR{100};

    // --- run control ------------------------------------------------------------------
    /// Asks the thread to end; every wait wakes at once.
    void Terminate();
    bool Terminated() const { return parada_.stop_requested(); }
    std::stop_token parada() const { return parada_.get_token(); }

    // --- user-interface thread ----------------------------------------------------------
    /// Closes the vendor's devices (the window's stop); for "Asuan" removes the tags, the
    /// group and the connection. A second call does nothing more.
    void DesconectarThread();
    /// Steps of the cycle queued to the user-interface thread: progress texts and the PLC
    /// handshake.
    void Aguardando();
    void Sincronizar();
    /// Writes a value to one of the OPC items (write tag, identifier tag). Only "Asuan".
    void EscreveTag(int32_t item, const QString &valor);

    // --- reading thread -----------------------------------------------------------------
    void LimpaVariaveis();
    /// Waits for the next box of the line and returns its record string (empty when there
    /// is nothing new or on error; vERRO tells the error).
    QString LeRetorno();
    /// The scale text as a weight text, while the weighing window is open (empty outside).
    QString LeituraGenerica(const QString &texto);
    /// Left-pads with "0" up to the width; a longer text stays as it is.
    static QString CompletaZeros(const QString &texto, int largura);
    /// The record string of an "Aplipack" text: product (positions 11–16) padded to 9, the
    /// pre-label padded to 10, "R1", positions 17–19, "%", the grams and "g".
    static QString registroAplipack(const QString &texto, const QString &idPreEtiqueta, const QString &gramas);

    /// A line of the monitoring log, in the order produced (queued from the thread).
    void Log(const QString &texto);
    /// Queued: the window's list is read again.
    void enfileirarAtualizacao();
    void enfileirarAguardando();
    /// Runs Sincronizar on the user-interface thread and waits for it (or for the stop).
    void executarSincronizar();
    /// Queued: a reply to the controller of a "Torfresma" / "WR Automação" line.
    void responderControlador(const QString &texto);

    /// The thread's copy of a query (CriaQuerys); throws when it has none of that name.
    db::Query &query(const QString &nome);

    EstacaoJanela &janela() { return janela_; }
    StationDevices *dispositivos() const { return dispositivos_; }

    // --- the run's fields ------------------------------------------------------------------
    QString vEsteira;  // "Asuan", "Aplipack", "Torfresma", "WR Automação", "Serial" or empty
    int vImprimiEtiquetaErro = 0;
    QString vERRO;
    QString FRetorno;
    QString FStringAnterior;
    int vLinhaProducao = 0;
    int vLimite = 0;
    double Peso_Gravar = 0;
    std::atomic<bool> pesagemAtiva{false};
    bool parametrizado = false;
    devices::TParametrizacaoPeriferico parametroPeriferico;
    devices::TBalanca objBalanca;
    db::Value utiliza_rendimento;
    double idioma = 0;
    LinhaEscolhida linha;  // the window's current line when the run started

    // OPC ("Asuan")
    QString TagServer, TagIdent, TagRead, TagWrite;
    int QtdeTagLeitura = 31;
    std::atomic<int32_t> myconnectionhandle{-1};
    int32_t mygrouphandle = -1;
    int16_t mynumselecteditems = 0;
    int32_t itemEscrita = -1;        // the write tag (DSR)
    int32_t itemIdentificador = -1;  // the identifier tag (DTR)
    std::array<int32_t, 32> itensDados{};
    QStringList myitemlist;

signals:
    /// A record string was read (for the window and tests; emitted on the reading thread).
    void registroLido(const QString &registro);

protected:
    void run() override;

private:
    bool fornecedorSocketServidor() const;
    bool repeteRegistro() const;
    void CriaQuerys();
    void LiberaQuerys();
    void configurarOpc();
    void ConectaServidorOPC(const QString &servidor);
    void AdicionaTag(const QString &nome, int32_t &item);
    void VerificarPerifericos();
    void CriaListaBalanca();
    void SetarConfiguracaoLeitor();
    void SetarConfiguracaoBalancaGenerica();
    void SetarConfiguracaoBalanca();
    void gravarErroConfiguracao(const QString &mensagem, int idLinha);
    void liberar();
    void fila(std::function<void()> passo);

    QString lerOpc(int32_t item, bool &falhou);
    QString leRetornoAsuan();
    QString leRetornoAplipack();
    QString leRetornoServidor();
    QString leRetornoSerial();
    void buscaLinhaDaPreEtiqueta(const QStringList &sql, const QString &parametro, const db::Value &chave);

    EstacaoJanela &janela_;
    std::unique_ptr<ProcessamentoCaixa> processamento_;
    std::stop_source parada_;
    QPointer<StationDevices> dispositivos_;
    OpcClientLibrary opc_;
    std::map<QString, std::unique_ptr<db::Query>> queries_;
    QString ultimoDTR_;  // the identifier tag's value at the previous read
};

}  // namespace korva::automation

#pragma once
// What the station's tests share: the demo plant bound as "Data_Base" (its automated lines,
// station ESTAC01, the day's orders), the station named ESTAC01 with a raw printer sink as
// its label printer (labels sent at once, their messages recorded), the station folder in a
// temporary folder, notices recorded instead of shown, and the window, shown off screen,
// whose threads end with it.

#include "automation/TThreadLeitura.h"
#include "automation/U_ProducaoAutomatizada.h"
#include "hostdb/demo_automation.h"
#include "hostdb/demo_plant.h"
#include "hostdb/host_session.h"
#include "labels/U_GeraEtiquetaProducao.h"
#include "labels/label_job.h"
#include "labels/label_messages.h"
#include "platform/core/user_notice.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/translation_dispatcher.h"
#include "printer_sink.h"
#include "../support/modal_script.h"
#include "../support/temp_database.h"
#include "../support/ui_waits.h"
#include "../support/sql_rows.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

namespace korva::test {

class StationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        temporariaAnterior = qgetenv("TMPDIR");
        clienteAnterior = qgetenv("ClientName");
        qputenv("TMPDIR", QFile::encodeName(pasta.path()));
        qputenv("ClientName", "ESTAC01");
        hostdb::HostSession::reset();
        data.bind(hostdb::createDemoPlant(file.path()));
        ui::TranslationDispatcher::setMain(&dispatcher);
        setNoticeHandler([this](const UserNotice &n, std::stop_token) { avisos.push_back(n.text); });
        automation::TThreadLeitura::setPastaBibliotecaOpc(QFileInfo(QStringLiteral(WTCLIENT_LIBRARY)).absolutePath());
        confirmacaoAnterior = labels::TGeraEtiquetaTesteira::confirmationTime();
        labels::TGeraEtiquetaTesteira::setConfirmationTime(std::chrono::milliseconds(0));
        janelaMensagensAnterior = labels::setMessageWindow([this](const QString &texto, int, bool) {
            std::lock_guard lock(mutexMensagens);
            mensagensEtiqueta << texto;
        });
        ASSERT_TRUE(impressora.start()) << impressora.errorString().toStdString();
        exec(QStringLiteral("update korva_pcp.parametro_balanca set porta_impressora_1 = '%1' where estacao = 'ESTAC01'")
                 .arg(impressora.portName()));
    }
    void TearDown() override
    {
        janela.reset();  // its reading threads end first: they use the database
        EXPECT_TRUE(labels::LabelJob::stopAll(std::chrono::milliseconds(kEventBoundMs)));
        impressora.stop();
        labels::setMessageWindow(janelaMensagensAnterior);
        labels::TGeraEtiquetaTesteira::setConfirmationTime(confirmacaoAnterior);
        automation::TThreadLeitura::setPastaBibliotecaOpc({});
        setNoticeHandler({});
        ui::TranslationDispatcher::setMain(nullptr);
        data.unbind();
        hostdb::HostSession::reset();
        qputenv("ClientName", clienteAnterior);
        qputenv("TMPDIR", temporariaAnterior);
    }

    /// Opens the window and chooses the line of that description.
    void abrir(const QString &linha)
    {
        janela = std::make_unique<TF_ProducaoAutomatizada>();
        QObject::connect(janela->edtprogresso, &QLineEdit::textChanged,
                         [this](const QString &t) { progresso.append(t); });
        ASSERT_TRUE(showActive(*janela));
        const int indice = janela->DBLookupComboBox1->findText(linha);
        ASSERT_GE(indice, 0) << linha.toStdString();
        janela->escolherLinha(indice);
    }
    void iniciar()
    {
        ASSERT_EQ(janela->btnInicio->text(), QStringLiteral("Iniciar"));
        janela->btnInicio->click();
    }

    int exec(const QString &sql) { return runSql(sql); }
    db::Value valor(const QString &sql) { return firstValue(sql); }
    int idLinha(const char *descricao)
    {
        db::Query q;
        q.sql() = QStringList{QStringLiteral("select id_linha_producao from korva_pcp.linha_producao where descricao = :d")};
        q.param(QStringLiteral("d")).setAsString(QString::fromUtf8(descricao));
        q.open();
        return q.field(0).asInteger();
    }
    int primeiraPreEtiqueta(const char *descricao)
    {
        return hostdb::primeiraPreEtiquetaDemo(data.connection(), QString::fromUtf8(descricao));
    }

    /// The automated production log in the order written: message and record string.
    struct Registro {
        QString mensagem;
        QString string;
        db::Value preEtiqueta;
        db::Value linha;
        db::Value lote;
    };
    std::vector<Registro> registros()
    {
        db::Query q;
        q.sql() = QStringList{QStringLiteral("select mensagem_erro, string_plc, id_pre_etiqueta, id_linha_producao, id_lote_entrada "
                                             "from korva_pcp.producao_automatica order by id_producao_automatica")};
        q.open();
        std::vector<Registro> r;
        for (q.first(); !q.eof(); q.next())
            r.push_back({q.field(0).asString(), q.field(1).asString(), q.field(2).value(), q.field(3).value(), q.field(4).value()});
        return r;
    }
    /// Waits until the log holds that many rows.
    bool aguardarRegistros(size_t n)
    {
        return waitUntil([&] { return registros().size() >= n; });
    }

    /// A port nobody listens on now, for a station that listens.
    static quint16 portaLivre()
    {
        QTcpServer s;
        s.listen(QHostAddress::LocalHost, 0);
        return s.serverPort();
    }

    QTemporaryDir pasta;
    QByteArray temporariaAnterior;
    QByteArray clienteAnterior;
    TempDatabase file;
    db::Database data{QStringLiteral("Data_Base")};
    ui::TranslationDispatcher dispatcher;
    ModalScript modals;
    QStringList avisos;
    sim::PrinterSink impressora;
    std::chrono::milliseconds confirmacaoAnterior{};
    labels::MessageWindow janelaMensagensAnterior;
    std::mutex mutexMensagens;
    QStringList mensagensEtiqueta;
    QStringList progresso;
    std::unique_ptr<TF_ProducaoAutomatizada> janela;
};

}  // namespace korva::test

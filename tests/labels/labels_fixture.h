#pragma once
// The labelling tests' fixture: a copy of the demo plant (made once per program) bound
// under "Data_Base" for each test, the station named ESTAC01, messages of label runs
// recorded instead of shown (text, font size, sound, and whether they ran on the
// user-interface thread), no confirmation wait, and helpers that add layouts and run a
// label job to its end.

#include "hostdb/demo_plant.h"
#include "hostdb/host_database.h"
#include "hostdb/host_session.h"
#include "labels/U_GeraEtiquetaProducao.h"
#include "labels/label_messages.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "../support/dead_port.h"
#include "../support/demo_plant_copy.h"
#include "../support/temp_database.h"
#include "../support/ui_waits.h"
#include "../support/sql_rows.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <vector>

namespace korva::test {

struct ShownMessage {
    QString text;
    int size = 0;
    bool sound = false;
    bool onUiThread = false;
};

/// A field of a line-oriented layout: TIPO, CONTEUDO, FORMATO, TAMANHO (0: none), trimmed.
struct LayoutField {
    QString tipo;
    QString conteudo;
    QString formato;
    int tamanho = 0;
    int elimina = 0;
};

struct LayoutRecord {
    int fixo = 0;
    std::vector<LayoutField> fields;
};

class LabelsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DemoPlantCopy::createPristine(); }
    static void TearDownTestSuite() { DemoPlantCopy::removePristine(); }

    void SetUp() override
    {
        ASSERT_TRUE(DemoPlantCopy::copyTo(file));
        hostdb::HostSession::reset();
        qputenv("ClientName", "ESTAC01");
        data.bind(hostdb::openHostDatabase(file.path()));
        previousWindow = labels::setMessageWindow([this](const QString &text, int size, bool sound) {
            std::lock_guard lock(mutex);
            messages.push_back({text, size, sound, QThread::currentThread() == QCoreApplication::instance()->thread()});
        });
        labels::TGeraEtiquetaTesteira::setConfirmationTime(std::chrono::milliseconds(0));
    }
    void TearDown() override
    {
        // A failed test may leave a run behind: it must not outlive the database.
        EXPECT_TRUE(labels::LabelJob::stopAll(std::chrono::milliseconds(kEventBoundMs)));
        labels::setMessageWindow(previousWindow);
        labels::TGeraEtiquetaTesteira::setConfirmationTime(std::chrono::milliseconds(800));
        hostdb::HostSession::reset();
        qunsetenv("ClientName");
    }


    /// Runs a statement with binds by name.
    int exec(const QString &sql, const Binds &binds = {}) { return runSql(sql, binds); }
    db::Value scalar(const QString &sql) { return firstValue(sql); }
    /// Puts the box-number sequence where its next value is `next`.
    void nextBoxNumberIs(int next)
    {
        exec(QStringLiteral("DROP SEQUENCE korva_pcp.sq_numero_caixa"));
        exec(QStringLiteral("CREATE SEQUENCE korva_pcp.sq_numero_caixa START WITH %1 INCREMENT BY 1").arg(next));
    }
    /// A production line of company 1 with that factory code (in place of a demo line of
    /// the same identifier).
    void addLine(int id, const QString &factoryCode, int company = 1)
    {
        exec(QStringLiteral("delete from korva_pcp.linha_producao where id_linha_producao = :id"),
             {{QStringLiteral("ID"), db::Value::int32(id)}});
        exec(QStringLiteral("insert into korva_pcp.linha_producao (id_linha_producao, codigo_empresa, codigo_fabrica, descricao) "
                            "values (:id, :empresa, :fabrica, 'Linha de teste')"),
             {{QStringLiteral("ID"), db::Value::int32(id)},
              {QStringLiteral("EMPRESA"), db::Value::int32(company)},
              {QStringLiteral("FABRICA"), db::Value(factoryCode)}});
    }
    void addTemplateLayout(int id, const QString &sql, const QString &at203, const QString &at300 = {},
                           const QString &at600 = {}, int active = 1)
    {
        exec(QStringLiteral("insert into korva_ven.layout_exp (id_layout_exp, descricao, sql, ativo, novo_layout, layout_etiqueta, "
                            "layout_etiqueta_300dpi, layout_etiqueta_600dpi) values (:id, :descricao, :sql, :ativo, 1, :t1, :t2, :t3)"),
             {{QStringLiteral("ID"), db::Value::int32(id)},
              {QStringLiteral("DESCRICAO"), db::Value(QStringLiteral("Modelo %1").arg(id))},
              {QStringLiteral("SQL"), db::Value(sql)},
              {QStringLiteral("ATIVO"), db::Value::int32(active)},
              {QStringLiteral("T1"), db::Value(at203)},
              {QStringLiteral("T2"), db::Value(at300)},
              {QStringLiteral("T3"), db::Value(at600)}});
    }
    void addLineLayout(int id, const QString &sql, const std::vector<LayoutRecord> &records, int active = 1)
    {
        exec(QStringLiteral("insert into korva_ven.layout_exp (id_layout_exp, descricao, sql, ativo) "
                            "values (:id, :descricao, :sql, :ativo)"),
             {{QStringLiteral("ID"), db::Value::int32(id)},
              {QStringLiteral("DESCRICAO"), db::Value(QStringLiteral("Linhas %1").arg(id))},
              {QStringLiteral("SQL"), db::Value(sql)},
              {QStringLiteral("ATIVO"), db::Value::int32(active)}});
        int order = 0;
        for (const LayoutRecord &record : records) {
            const int recordId = id * 100 + ++order;
            exec(QStringLiteral("insert into korva_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo) "
                                "values (:id, :layout, :ordem, :fixo)"),
                 {{QStringLiteral("ID"), db::Value::int32(recordId)},
                  {QStringLiteral("LAYOUT"), db::Value::int32(id)},
                  {QStringLiteral("ORDEM"), db::Value::int32(order)},
                  {QStringLiteral("FIXO"), db::Value::int32(record.fixo)}});
            int fieldOrder = 0;
            for (const LayoutField &f : record.fields) {
                ++fieldOrder;
                exec(QStringLiteral("insert into korva_ven.layout_exp_campo (id_layout_exp_campo, id_layout_exp_registro, ordem, "
                                    "tipo, conteudo, formato, tamanho, elimina_espaco_vazio) "
                                    "values (:id, :registro, :ordem, :tipo, :conteudo, :formato, :tamanho, :elimina)"),
                     {{QStringLiteral("ID"), db::Value::int32(recordId * 100 + fieldOrder)},
                      {QStringLiteral("REGISTRO"), db::Value::int32(recordId)},
                      {QStringLiteral("ORDEM"), db::Value::int32(fieldOrder)},
                      {QStringLiteral("TIPO"), db::Value(f.tipo)},
                      {QStringLiteral("CONTEUDO"), db::Value(f.conteudo)},
                      {QStringLiteral("FORMATO"), db::Value(f.formato)},
                      {QStringLiteral("TAMANHO"), f.tamanho ? db::Value::int32(f.tamanho) : db::Value()},
                      {QStringLiteral("ELIMINA"), db::Value::int32(f.elimina)}});
            }
        }
    }

    /// A job that prints one label of `layout` on `port`, for box 000123.
    labels::TEtiqueta job(double layout, const QString &port) const
    {
        labels::TEtiqueta e;
        e.imprimeTesteira = true;
        e.qtdEtiquetas = 1;
        e.numeroCaixa = QStringLiteral("000123");
        e.idLayoutImpressao = layout;
        e.portaImpressora = port;
        return e;
    }
    /// Starts the job and lets the event loop run until it has ended (the run's steps need
    /// this thread); fails the test when it does not end.
    labels::LabelJob run(const labels::TEtiqueta &e)
    {
        labels::LabelJob handle = labels::TGeraEtiquetaTesteira::CriarEtq(e, false);
        EXPECT_TRUE(waitUntil([&] { return handle.processoTerminado(); })) << "label run did not end";
        return handle;
    }
    std::vector<ShownMessage> shown()
    {
        std::lock_guard lock(mutex);
        return messages;
    }
    QStringList shownTexts()
    {
        QStringList texts;
        for (const ShownMessage &m : shown())
            texts << m.text;
        return texts;
    }
    static QByteArray contents(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString portFile(const QString &name = QStringLiteral("porta.prn")) const { return folder.filePath(name); }

    TempDatabase file;
    db::Database data{QStringLiteral("Data_Base")};
    QTemporaryDir folder;
    std::mutex mutex;
    std::vector<ShownMessage> messages;
    labels::MessageWindow previousWindow;
};

}  // namespace korva::test

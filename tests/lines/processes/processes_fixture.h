#pragma once
// What the tests of a line's processes, inputs and indicators share: the demo plant bound
// as "Data_Base" for the line registry's program, a line of their own with a production
// warehouse, the failures that reach the error dialog, and the script that answers the
// modal windows and message boxes.

#include "hostdb/demo_plant.h"
#include "hostdb/host_session.h"
#include "platform/core/failure_handler.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/translation_dispatcher.h"
#include "../../support/modal_script.h"
#include "../../support/temp_database.h"
#include "../../support/sql_rows.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

namespace korva::test {

class ProcessesTest : public ::testing::Test {
protected:
    static constexpr int kWarehouse = 9010;

    void SetUp() override
    {
        hostdb::HostSession::reset();
        hostdb::HostSession::setProgram(QStringLiteral("F_LINHAPRODUCAO"));
        data.bind(hostdb::createDemoPlant(file.path()));
        ui::TranslationDispatcher::setMain(&dispatcher);
        previousHandler = setFailureHandler([this](std::exception_ptr e) { failures << failureMessage(e); });
        // The demo plant's lines come with processes, stations, inputs and indicators of their
        // own; the tests count the rows of those tables, so they start from none.
        for (const char *table : {"linha_proc_terminal_produto", "linha_producao_proc_terminal", "linha_producao_processo",
                                  "linha_producao_indicador_item", "linha_producao_indicador", "linha_producao_contabil"})
            exec(QStringLiteral("delete from korva_pcp.%1").arg(QLatin1String(table)));
        exec(QStringLiteral("insert into korva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, nome, ativo) "
                            "values (%1, 1, 'Câmara de Testes', 1)")
                 .arg(kWarehouse));
        line = newLine(1);
    }
    void TearDown() override
    {
        setFailureHandler(previousHandler);
        ui::TranslationDispatcher::setMain(nullptr);
        hostdb::HostSession::reset();
    }

    /// A deboning line of the company, with the test warehouse for production.
    int newLine(int company)
    {
        const int id = value(QStringLiteral("select korva_pcp.sq_linha_producao.nextval from dual")).toInt();
        exec(QStringLiteral("insert into korva_pcp.linha_producao (id_linha_producao, descricao, codigo_empresa, tipo_processo, "
                            "codigo_fabrica, codigo_almoxarifado_producao) values (%1, 'Linha de Testes %1', %2, 'D', '001', %3)")
                 .arg(id)
                 .arg(company)
                 .arg(kWarehouse));
        return id;
    }
    /// A process of the test line, written directly.
    int addProcess(int process, int sequence, const QString &entry = QStringLiteral("M"), const QString &exit = QStringLiteral("M"),
                   const QString &group = QStringLiteral("A"))
    {
        const int id = value(QStringLiteral("select korva_pcp.sq_linha_producao_processo.nextval from dual")).toInt();
        exec(QStringLiteral("insert into korva_pcp.linha_producao_processo (id_linha_producao_processo, id_linha_producao, "
                            "id_processo, sequencia, pesagem_entrada, pesagem_saida, agrupar) values (%1, %2, %3, %4, '%5', '%6', '%7')")
                 .arg(id)
                 .arg(line)
                 .arg(process)
                 .arg(sequence)
                 .arg(entry, exit, group));
        return id;
    }

    QVariant value(const QString &sql)
    {
        const db::Value v = firstValue(sql);
        return v.isNull() ? QVariant() : QVariant(v.toText());
    }
    int count(const QString &sql) { return value(sql).toInt(); }
    QStringList column(const QString &sql) { return firstColumn(sql); }
    void exec(const QString &sql) { runSql(sql); }
    /// The values of one column of a query's rows, from the first row on.
    static QStringList rows(db::Query &q, const QString &field)
    {
        QStringList values;
        for (int row = 0; row < q.recordCount(); ++row)
            values << q.valueAt(row, q.fieldIndex(field)).toText();
        return values;
    }

    TempDatabase file;
    db::Database data{QStringLiteral("Data_Base")};
    ui::TranslationDispatcher dispatcher;
    ModalScript modals;
    QStringList failures;
    FailureHandler previousHandler;
    int line = 0;
};

}  // namespace korva::test

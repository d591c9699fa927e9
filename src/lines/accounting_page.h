#pragma once
// The page "Contabilidade" of the line's detail window: the accounts and histories the
// host's production accounting uses for the line (labour, indirect costs, inputs, finished
// product, work in progress), and partial closing of orders. The inputs accounting grid
// of the page has its own place (Panel_ContabilInsumos), filled by the inputs editor.
//
// Accounts are typed by number and stored by code, histories typed by code and stored by
// id (AccountRule). The same wiring serves the consumption account of the raw-material page.

#include "platform/db/value.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QTabWidget;

namespace korva {

namespace ui {
class DataSource;
}

class FieldLookup;

class AccountingPage : public QWidget {
    Q_OBJECT
public:
    using Company = std::function<db::Value()>;

    AccountingPage(ui::DataSource *source, Company company, QWidget *parent);

    /// Makes `lookup` an account field: the lookup of the company's (or its head
    /// company's) active accounts, the number typed in `numberColumn` resolved into
    /// `storedColumn` and `descriptionColumn`, `warning` when none is found.
    static void wireAccount(FieldLookup *lookup, const QString &storedColumn, const QString &numberColumn,
                            const QString &descriptionColumn, bool lastLevelOnly, const QString &warning, Company company);
    /// Makes `lookup` a history field: the code typed in `codeColumn` resolved into
    /// `storedColumn` and `descriptionColumn`.
    static void wireHistory(FieldLookup *lookup, const QString &storedColumn, const QString &codeColumn,
                            const QString &descriptionColumn);

    /// Partial closing on: the work-in-progress fields may be edited.
    void aplicaFechamentoParcial();

    FieldLookup *ContaDebitoMO;
    FieldLookup *ContaCreditoMO;
    FieldLookup *HistoricoMO;
    FieldLookup *ContaDebitoCIF;
    FieldLookup *ContaCreditoCIF;
    FieldLookup *HistoricoCIF;
    FieldLookup *HistoricoInsumos;
    FieldLookup *ContaCreditoPA;
    FieldLookup *HistoricoPA;
    FieldLookup *ContaDebitoElabora;
    FieldLookup *ContaCreditoElabora;
    FieldLookup *HistoricoElabora;
    QTabWidget *PageControlContabil;
    QCheckBox *DBCheckBoxFechamentoParcial;
    /// Where the inputs accounting grid goes.
    QWidget *Panel_ContabilInsumos;

private:
    ui::DataSource *source_;
};

}  // namespace korva

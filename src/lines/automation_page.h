#pragma once
// The page "Automação" of the line's detail window: how the line's automated production
// station talks to its conveyor or automation controller (supplier, host, port, time-out)
// and which pre-labels and error labels it prints.
//
// A change of supplier on a saved line resets every automation setting, since host, port,
// layouts and pre-label options of one supplier mean nothing to another. The two piece-count
// options of the pre-labels exclude each other, and the error-label layout is asked for only
// while the line prints error labels.
//
// The page works on the record the window edits and writes nothing itself: the line's save
// does.

#include "platform/db/query.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace korva {

namespace ui {
class DataSource;
}

class FieldLookup;

class AutomationPage : public QWidget {
    Q_OBJECT
public:
    AutomationPage(ui::DataSource *source, QWidget *parent);

    /// The supplier codes the station knows, as FORNECEDOR_ESTEIRA_AUTOMAT stores them.
    static const QString kAplipack;
    static const QString kSerial;

    /// Reopens the supplier list (the window's show).
    void abreEsteiras();
    /// Remembers the line's supplier as the one before any change (the window's show).
    void lembraEsteira();
    /// Captions, panels and enabled controls for the line's supplier. `mostrando` is true
    /// while the window is being shown: showing a line never changes it.
    void atualizaPainelAutomacao(bool mostrando);
    /// A new line starts without an error-label layout.
    void DesabilitaEtiquetaErro();

    /// The supplier the record held before the latest change.
    QString vEsteira;
    /// Set while the page itself changes the two coupled pre-label boxes.
    bool vControle = false;

    db::Query *Q_Esteira;
    QWidget *pnlEsteira;
    QCheckBox *DBCheckBoxEsteiraAutomatizada;  // never shown: carries UTILIZA_ESTEIRA_AUTOMATIZADA
    QComboBox *DBLookupComboBoxEsteira;
    QLabel *LabelTimeoutPesagem;
    QLabel *LabelTimeoutPing;
    QLabel *LabelMilisegundos;
    QLineEdit *DBEditTimeout;
    QWidget *pnlHost;
    QLineEdit *DBEditHost;
    QWidget *pnlPorta;
    QLineEdit *DBEditPorta;
    FieldLookup *LayoutPreEtqProduto;
    FieldLookup *LayoutPreEtqQuantidade;
    FieldLookup *LayoutEtiquetaErro;
    QLineEdit *DBEditCodigoLinha;
    QCheckBox *DBCheckBoxImprimeErro;
    QCheckBox *DBCheckBoxSaidaProducao;
    QCheckBox *DBCheckBoxEtiquetaQuantidade;  // UTILIZA_PRE_ETQ_QUANTIDADE
    QCheckBox *DBCheckBoxQuantidadeProdutos;  // PRE_ETIQUETA_QTD_PRODUTOS
    QCheckBox *DBCheckBoxIdAlfanumerico;

private:
    QCheckBox *check(const QString &column);
    QLineEdit *edit(const char *name, const char *column, int chars, bool number);
    void EsteiraChange();
    void resetaAutomacao();
    void PreEtiquetaClick(QCheckBox *clicked);
    void aplicaPreEtiquetas();
    void ImprimeErroClick();
    void aplicaEtiquetaErro(bool mostrando);
    QString esteira() const;
    db::Query *record() const;
    bool ligado(const QString &column) const;
    bool editando() const;
    void altera(const QString &column, const db::Value &value);

    ui::DataSource *source_;
    QLabel *labelHost_;
    QLabel *labelPorta_;
};

}  // namespace korva

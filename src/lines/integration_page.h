#pragma once
// The page "API Integração" of the line's detail window: whether the line sends its
// slaughter and receipt data to the integration API, which API, and the line's operation
// mode, on-line or in contingency. The mode is only shown here; "Gerenciar Integração"
// opens the contingency window, the one place that switches it.

#include <QWidget>

class QCheckBox;
class QGroupBox;

namespace korva {

namespace ui {
class DataSource;
class RadioGroup;
class SpeedButton;
}  // namespace ui

namespace db {
class Query;
}

class FieldLookup;

class IntegrationPage : public QWidget {
    Q_OBJECT
public:
    IntegrationPage(ui::DataSource *source, QWidget *parent);

    /// The API controls follow "Utiliza API de Integração Velquora".
    void aplicaUtilizaApi();
    /// Shows the line's mode as the database holds it (a new line: as the record holds it).
    void mostraModo();
    /// Opens the contingency window for the line and shows the mode it left the line in.
    void B_GerenciarIntegracaoClick();

    QCheckBox *DBCheckBoxUtilizaApi;
    FieldLookup *Api;
    QGroupBox *GroupModoOperacao;
    ui::RadioGroup *DBRadioGroupModoOperacao;
    ui::SpeedButton *B_GerenciarIntegracao;

protected:
    void showEvent(QShowEvent *event) override;

private:
    db::Query *record() const;
    /// 0 on-line, 1 off-line.
    void exibeModo(int mode);

    ui::DataSource *source_;
};

}  // namespace korva

#pragma once
// TF_LinhaProducao: the production line list, the registry's entry point (the host opens
// it through Ex_F_LinhaProducao). It lists the lines of all companies, active or inactive,
// owns the line dataset (query, update statements, defaults of a new line, the checks run
// when a line is saved) and hands the chosen line to its detail window.

#include "framework/C_EntryGrid5.h"

namespace korva {

namespace ui {
class DatasetGrid;
class RadioGroup;
}  // namespace ui

class TF_LinhaProducaoDetalhe;

class TF_LinhaProducao : public TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_LinhaProducao(QWidget *parent = nullptr);

    static const ui::TranslationTable &translations();

    ui::RadioGroup *rgAtivosInativos;
    ui::DatasetGrid *DBGrid1;
    TF_LinhaProducaoDetalhe *F_LinhaProducaoDetalhe;

    /// Lists the lines of the filter item chosen (1 "Ativos", 0 "Inativos").
    void rgAtivosInativosClick();

protected:
    void FormShow() override;
    void B_NovoClick() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void B_PrintClick() override;
    void MainTableAfterInsert() override;
    void MainTableBeforePost() override;

private:
    /// An error box (caption "Erro") with the text, then the silent abort of the save.
    [[noreturn]] void recusa(const QString &text);
    /// A warning with the text, then the silent abort of the save.
    [[noreturn]] void recusaAviso(const QString &text);
    bool existe(const QString &sql, const std::vector<std::pair<QString, db::Value>> &params);
};

}  // namespace korva

#pragma once
// U_LinhaProducaoDetalheInsumos: the editor of one inputs accounting row of a production
// line (KORVA_PCP.LINHA_PRODUCAO_CONTABIL): the debit account of a material family and
// group the line consumes. The group lookup offers only active groups of the family not
// yet mapped on the line; the account is typed by number and stored by code, among the
// active accounts of the line's company or of the company it is a branch of.

#include "framework/C_DetailGrid5.h"
#include "lines/processes/line_context.h"

namespace korva {

class FieldLookup;

class TF_LinhaProducaoDetalheInsumos : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_LinhaProducaoDetalheInsumos(QWidget *parent = nullptr);

    /// Makes `insumos` (the line's inputs list) give a new row its defaults and check a
    /// row before it is posted; `linha` tells the line's values.
    void vinculaInsumos(db::Query &insumos, FonteLinha linha);

    /// The lookup queries (the line's values written in); no group lookup without a family.
    QString sqlGrupos() const;
    QString sqlContas() const;

    FieldLookup *Familia;  // CODIGO_FAMILIA, DESC_FAMILIA
    FieldLookup *Grupo;    // CODIGO_GRUPO, DESC_GRUPO
    FieldLookup *Conta;    // CONTA (stored as CODIGO_CONTA_DEBITO), DESC_CONTA

protected:
    void FamiliaExit();
    void GrupoExit();
    void ContaExit();

private:
    void InsumosBeforePost(db::Query &q);
    /// A lookup's value not found: the warning, the columns cleared, the focus back.
    [[noreturn]] void recusa(const QString &message, const QStringList &columns, FieldLookup *field);

    FonteLinha linha_;
};

}  // namespace korva

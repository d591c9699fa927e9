#pragma once
// U_EtiquetaZPL: printer templates (ZPL for Zebra printers at 203, 300 or 600 dpi) filled
// from a layout's data query, and the output of one label text to a printer: a port, a
// network printer, the printer's text device or a RAW document on the spooler.

#include "platform/db/value.h"

#include <QString>
#include <memory>
#include <vector>

namespace korva::labels {

/// Field-type codes of a label parameter.
enum TipoDados : int {
    tdTexto = 1,
    tdInteiro = 3,
    tdNumero = 6,
    tdData = 9,
    tdDataHora = 11,
};

/// One parameter of a layout's data query: its name, value (may be Null) and type code.
struct TParametrosEtiqueta {
    QString nome;
    db::Value valor;
    int tipoDados = tdTexto;
};

/// The parameters a label run gives a template layout's data query.
class TParametrosEtiquetaList {
public:
    /// Adds a parameter; returns its index.
    int Add(TParametrosEtiqueta parametro);
    TParametrosEtiqueta *Get(int index) const;
    /// The first parameter of that name, compared in upper case; null when there is none.
    TParametrosEtiqueta *GetParam(const QString &nome) const;
    int Count() const { return int(items_.size()); }

    /// Prints template layout `idLayout`: its data query (or `sqlFixa` when not empty) runs
    /// with these parameters, and each row fills the template of the printer's resolution
    /// ("1" 203, "2" 300, "3" 600 dpi; empty: the station's setting), which goes to `porta`.
    /// Returns true. Throws Failure with the text the operator reads on every error.
    bool ImprimirEtiquetaZPL(const QString &porta, const QString &sqlFixa, const QString &resolucao, double idLayout) const;

private:
    std::vector<std::unique_ptr<TParametrosEtiqueta>> items_;
};

/// Sends one label text to a printer port: nothing for a blank text; "GENERIC" (any case)
/// as a RAW document to the spooler printer whose name holds "Generic"; "TSPRN" to the
/// printer's text device; anything else written (UTF-8, then CR LF) to the port
/// (PrinterPort). Throws Failure "Problemas ao abrir conexão com a porta ... da impressora !"
/// when it could not be sent.
void EnviarImpressora(const QString &texto, const QString &porta);

/// Sends a text (UTF-8) as a RAW document to the first spooler printer whose name holds
/// `fragmento` (ignoring case), which becomes the process's current printer; to the current
/// printer when none does. Never throws; false when the document could not be scheduled.
bool EnviarSpoolRaw(const QString &fragmento, const QString &texto);

}  // namespace korva::labels

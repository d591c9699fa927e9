#pragma once
// labels::PrintFile: the print file of a line-oriented label, "etiqueta_<box number>" in the
// label folder of the temporary folder, written as Windows-1252 lines (CR LF), as the
// plant's printers and stored files expect. The label folder belongs to the user alone and
// each file is created new (never one that exists, never through a link), so no other
// account can read, swap or redirect a label. The file is removed when the object goes.

#include <QFile>
#include <QString>

namespace korva::labels {

class PrintFile {
public:
    /// Creates the file for box `numeroCaixa`; when that name is taken, the name followed
    /// by the date and time. Throws Abort when 11 further names are taken too, Failure when
    /// the label folder cannot be used.
    explicit PrintFile(const QString &numeroCaixa);
    /// Closes and removes the file.
    ~PrintFile();
    PrintFile(const PrintFile &) = delete;
    PrintFile &operator=(const PrintFile &) = delete;

    QString path() const { return file_.fileName(); }
    /// Writes one line. Throws Failure.
    void writeLine(const QString &line);
    /// Closes the file (its lines are then complete on disk). Throws Failure.
    void close();

    /// The label folder, created (for the user alone) when missing. Throws Failure when it
    /// cannot be created or is not the user's own private folder.
    static QString folder();

private:
    QFile file_;
};

}  // namespace korva::labels

#pragma once
// The print spooler of the workstation (CUPS, reached through libcups): the installed
// printers, the process's current printer, and jobs submitted step by step. The spooler
// is the one CUPS_SERVER names, else the machine's own.
//
//   print::SpoolJob job(print::PrintSpooler::currentPrinter());  // throws SpoolError
//   job.create(QStringLiteral("Etiqueta"));
//   job.write(bytes);
//   job.finish();                                                 // the job is scheduled
//
// Documents go as they are (application/vnd.cups-raw): label printers get their own
// language, untouched by filters.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

namespace korva::print {

/// A step of the spooler that failed: its status code (never 0) and the spooler's text.
class SpoolError : public std::runtime_error {
public:
    SpoolError(int code, const QString &text);
    int code() const { return code_; }
    QString text() const { return QString::fromUtf8(what()); }

private:
    int code_;
};

class PrintSpooler {
public:
    /// The installed printers, in the spooler's order (by name). Throws SpoolError when
    /// the spooler cannot be reached.
    static QStringList printers();
    /// The spooler's default destination; empty when there is none or the spooler cannot
    /// be reached.
    static QString defaultPrinter();
    /// The process's current printer: the one chosen last, else the default destination.
    static QString currentPrinter();
    /// Chooses the current printer for the whole process; empty goes back to the default.
    static void setCurrentPrinter(const QString &name);
};

/// One job on a queue, submitted step by step; a job created and not finished is
/// cancelled when the object goes.
class SpoolJob {
public:
    /// Opens the queue: connects to the spooler and looks the printer up. Throws SpoolError.
    explicit SpoolJob(const QString &printer);
    ~SpoolJob();
    SpoolJob(const SpoolJob &) = delete;
    SpoolJob &operator=(const SpoolJob &) = delete;

    QString printer() const;
    /// Adds the job to the queue (not yet printable). Throws SpoolError.
    void create(const QString &title);
    /// Sends the job's one document. Throws SpoolError.
    void write(const QByteArray &data);
    /// Ends the document: the job is scheduled for printing. Throws SpoolError.
    void finish();
    /// The spooler's id of the job, 0 before create().
    int jobId() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace korva::print

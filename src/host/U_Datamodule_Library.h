#pragma once
// U_Datamodule_Library: the library's start-up and exit, its main data module with the
// connection "Data_Base", and the routines behind the entry points the host calls.

#include "host/component_localizer.h"
#include "korva/host.h"
#include "platform/db/database.h"
#include "platform/ui/translation_dispatcher.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

class QWidget;

namespace korva {

class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    /// Creates the connection with its standalone profile, the translation dispatcher (the
    /// library's main one from now on) and the component localizer, which takes the
    /// translation file "traducaodevexpress.ini" from `hostFolder` when it is there.
    explicit TDataModule_Library(const QString &hostFolder, QObject *parent = nullptr);
    ~TDataModule_Library() override;

    db::Database Database1{QStringLiteral("Data_Base")};
    ui::TranslationDispatcher siLangDispatcher_Main;
    ComponentLocalizer cxLocalizer;

    /// The parameter list of the standalone connection, from the installation's settings.
    static QStringList designTimeParams();

    /// Runs right after the standalone connection is established: enables the application
    /// role, sets the national-language settings and the company of DEFAULT COMPANY.
    void Database1AfterConnect(db::Connection &connection);

    /// The company the worker threads' own connections work for, as the host's session does.
    void setSessionCompany(double company) { sessionCompany_ = company; }

private:
    void DataModuleCreate(const QString &hostFolder);
    std::unique_ptr<db::Connection> openStandalone(const db::Database &database) const;
    void prepareThreadConnection(db::Connection &connection);

    std::atomic<double> sessionCompany_{1};
};

/// The library's data module, from start-up to LibExit.
extern TDataModule_Library *DataModule_Library;

/// A global object of a subsystem above this one (the framework's shared lookup dialog):
/// start-up creates these, in the order added, before the error dialog; LibExit releases
/// them first.
void addStartupObject(std::function<void()> create, std::function<void()> release);

/// Creates the global objects (start-up objects, the error dialog, the data module) and
/// sets the short date format "dd/mm/yyyy"; nothing when they exist. Throws korva::Failure
/// when the host has no QApplication or calls from another thread.
void libraryStartup();

/// The connection parameters the host left in the session table, as "key=value" lines
/// each ended by CR LF, in N_VALUE order; deletes them there.
QString LeParametrosSessao();

/// Binds "Data_Base" to the host's session, takes over the session's parameters, installs
/// the error dialog as the failure handler and selects the language (LANGUAGE, default 1).
void DBSync(const KorvaSession *session);

/// Shows a new window: modally after checking the server's clock against the workstation's
/// (more than 0.125 day apart: a warning, and the window is not shown), destroying it
/// afterwards; or without waiting, left open.
void MostraJanela(QWidget *form, bool modal);

/// Creates a window of a registered class and shows it with MostraJanela. Throws
/// korva::Failure naming the class when this build does not have it.
void showRegisteredWindow(const QString &className, bool modal);

void Ex_F_LinhaProducao(bool modal);
void Ex_F_ProducaoAutomatizada(bool modal);

/// Removes the failure handler and frees the global objects. Windows shown without
/// waiting stay until the application ends.
void LibExit();

}  // namespace korva

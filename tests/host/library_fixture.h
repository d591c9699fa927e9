#pragma once
// The library started as the host starts it, bound with DBSync to a demo plant the test
// holds as the host's own connection; settings from a file of the test's own; windows of
// the test registered by name; modal windows answered through the test's script.

#include "host/U_Datamodule_Library.h"
#include "host/U_Erro.h"
#include "host/window_registry.h"
#include "host_fixture.h"
#include "hostdb/host_database.h"
#include "platform/core/failure_handler.h"
#include "../support/modal_script.h"

#include <QApplication>
#include <QSettings>
#include <QWidget>

namespace korva::test {

/// A window of the test suite: counts how often it was made, shown and destroyed.
class TestWindow : public QWidget {
    Q_OBJECT
public:
    static inline int shown = 0;
    static inline int created = 0;
    static inline int destroyed = 0;
    TestWindow() { ++created; }
    ~TestWindow() override { ++destroyed; }

protected:
    void showEvent(QShowEvent *) override { ++shown; }
};

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("KORVA_PRODUCAO_INI", settingsPath().toUtf8());
        hostdb::HostSession::reset();
        host = hostdb::createDemoPlant(file.path());
        TestWindow::shown = TestWindow::created = TestWindow::destroyed = 0;
        WindowRegistry::add(QStringLiteral("TF_JanelaTeste"), [] { return new TestWindow; });
        libraryStartup();
    }
    void TearDown() override
    {
        LibExit();
        WindowRegistry::remove(QStringLiteral("TF_JanelaTeste"));
        qunsetenv("KORVA_PRODUCAO_INI");
        hostdb::HostSession::reset();
        db::setServerClock({});
        setLocalClock({});
    }

    QString settingsPath() const { return file.folder() + QStringLiteral("/korvaproducao.ini"); }
    void writeSettings(const std::map<QString, QString> &values, QFileDevice::Permissions permissions =
                                                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner)
    {
        {
            QSettings ini(settingsPath(), QSettings::IniFormat);
            for (const auto &[key, value] : values)
                ini.setValue(key, value);
        }
        QFile::setPermissions(settingsPath(), permissions);
    }

    KorvaSession session() const
    {
        return KorvaSession{sizeof(KorvaSession), KORVA_BACKEND_SQLITE, host->nativeHandle(), nullptr};
    }
    /// Binds the library to the test's connection, as the host does.
    void bind()
    {
        const KorvaSession s = session();
        DBSync(&s);
    }
    /// A row of the host's session table.
    void sessionRow(const QString &name, const QString &value, double order)
    {
        host->execute(QStringLiteral("insert into korva.korva_session (name, c_value, n_value) values (:n, :v, :o)"),
                      db::BindMap{{QStringLiteral("N"), db::Value(name)},
                                  {QStringLiteral("V"), db::Value(value)},
                                  {QStringLiteral("O"), db::Value(order)}});
    }
    qint64 hostCount(const QString &sql) { return host->select(sql).rows.at(0).at(0).toInt64(); }
    db::Database &database() { return DataModule_Library->Database1; }

    TempDatabase file;
    std::unique_ptr<db::Connection> host;
    ModalScript modals;
};

}  // namespace korva::test

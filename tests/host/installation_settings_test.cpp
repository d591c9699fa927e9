// Where the installation's secrets may be read from.
#include "host/installation_settings.h"
#include "platform/core/failure_handler.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <sys/stat.h>

using namespace korva;
using ::testing::HasSubstr;

namespace {

// Writes a settings file holding SenhaPapel into its own subfolder, readable and writable by the
// owner only, and points KORVA_PRODUCAO_INI at it. Each case then changes only the subfolder's
// mode.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.filePath(QStringLiteral("instalacao"));
        ASSERT_TRUE(QDir().mkpath(folder));
        file = QDir(folder).filePath(QStringLiteral("korvaproducao.ini"));
        {
            QSettings ini(file, QSettings::IniFormat);
            ini.setValue(QStringLiteral("Conexao/SenhaPapel"), QStringLiteral("papel-secreto"));
        }
        // The file stays owner-only in every case, so the folder's mode alone decides whether the
        // secret is given.
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        qputenv("KORVA_PRODUCAO_INI", QFile::encodeName(file));
    }
    void TearDown() override
    {
        // Sets the folder back to owner-only after the cases changed its mode.
        chmod(QFile::encodeName(folder).constData(), 0700);
        qunsetenv("KORVA_PRODUCAO_INI");
    }

    /// The secret, or the failure's text.
    QString secretOrFailure()
    {
        try {
            return InstallationSettings::secret(QStringLiteral("SenhaPapel"));
        } catch (const Failure &f) {
            // A refusal comes as a Failure. Its text is returned with a prefix so the test can
            // tell it apart from a secret.
            return QStringLiteral("falha: ") + QString::fromUtf8(f.what());
        }
    }

    QTemporaryDir dir;
    QString folder;
    QString file;
};

}  // namespace

TEST_F(SettingsFileTest, SecretsComeOnlyFromAnOwnerOnlyFileInAFolderOthersCannotChange)
{
    const struct {
        mode_t folderMode;
        bool accepted;
    } cases[] = {
        {0700, true},
        {0755, true},
        {0775, true},   // the group may write: a group the installation chose
        {01777, true},  // everyone may write, but only the owner may remove or rename
        {0777, false},
        {0703, false},
    };
    // Accepted modes: owner-only, readable by others, group-writable, and world-writable with the
    // sticky bit. Refused: world-writable without the sticky bit, as 0777 and 0703.
    for (const auto &c : cases) {
        ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), c.folderMode), 0);
        const QString result = secretOrFailure();
        if (c.accepted) {
            EXPECT_EQ(result, QStringLiteral("papel-secreto")) << std::oct << c.folderMode;
        } else {
            EXPECT_THAT(result.toStdString(), HasSubstr("a pasta " + folder.toStdString() + " pode ser alterada por qualquer"))
                << std::oct << c.folderMode;
            // The refusal message names the folder but never carries the secret.
            EXPECT_FALSE(result.contains(QStringLiteral("papel-secreto")));
        }
    }
}

/*
 * Drives MostraMensagemPadrao through ModalScript. The fixture queues a handler for the next
 * TF_MensagemPadrao window: the handler records what the label, buttons, flags and title show,
 * then clicks OK to close the window. Only after that does the fixture make the call.
 * SoundOutput::replace sends every play or beep to RecordingOutput, which records the files it is
 * asked to play and counts beeps. KORVA_PRODUCAO_INI points the settings at a file in a temporary
 * folder, and soundFile writes the Mensagens/SomErro entry that the error sound is read from.
 */
#include "host/U_MensagemPadrao.h"
#include "host/error_sound.h"
#include "library_fixture.h"
#include "../support/modal_script.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gmock/gmock.h>

using namespace korva;
using namespace korva::test;

namespace {

// Records calls instead of making sound. play returns the playable flag, so a test can have a file
// that exists still fail to play and then check that a beep follows.
class RecordingOutput : public SoundOutput {
public:
    bool play(const QString &file) override
    {
        played << file;
        return playable;
    }
    void beep() override { ++beeps; }
    QStringList played;
    int beeps = 0;
    bool playable = true;
};

// Filled inside the modal handler, before OK closes the dialog. The defaults are the opposite of
// what the first test expects (OK hidden, yes and no visible, not on top), so a handler that never
// ran fails those checks.
struct Seen {
    QString text;
    int pointSize = 0;
    bool okVisible = false, yesVisible = true, noVisible = true, onTop = false;
    QString title;
};

class StandardMessageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("KORVA_PRODUCAO_INI", folder.filePath(QStringLiteral("korvaproducao.ini")).toUtf8());
        // Installed before each test body so that every sound the code under test makes lands in
        // output. TearDown takes it out again with nullptr.
        SoundOutput::replace(&output);
    }
    void TearDown() override
    {
        SoundOutput::replace(nullptr);
        qunsetenv("KORVA_PRODUCAO_INI");
    }

    Seen show(const QString &text, int size, bool sound)
    {
        Seen seen;
        // Must be queued before MostraMensagemPadrao, which runs the dialog modally. The handler
        // reads the widgets while the dialog is shown and closes it with OK.
        modals.inWindow<TF_MensagemPadrao>([&](TF_MensagemPadrao &d) {
            seen = {d.lblMsg->text(), d.lblMsg->font().pointSize(), d.btnOk->isVisible(), d.btnSim->isVisible(),
                    d.btnNao->isVisible(), bool(d.windowFlags() & Qt::WindowStaysOnTopHint), d.windowTitle()};
            d.btnOk->click();
        });
        MostraMensagemPadrao(text, size, sound);
        return seen;
    }
    void soundFile(const QString &path)
    {
        QSettings ini(folder.filePath(QStringLiteral("korvaproducao.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Mensagens/SomErro"), path);
    }

    QTemporaryDir folder;
    RecordingOutput output;
    ModalScript modals;
};

}  // namespace

TEST_F(StandardMessageTest, ShowsTheTrimmedTextAtTheGivenSizeWithOkOnly)
{
    const Seen seen = show(QStringLiteral("   Caixa rejeitada: peso fora do limite  \n"), 28, false);
    EXPECT_EQ(seen.text, QStringLiteral("Caixa rejeitada: peso fora do limite"));
    EXPECT_EQ(seen.pointSize, 28);
    EXPECT_TRUE(seen.okVisible);
    EXPECT_FALSE(seen.yesVisible);
    EXPECT_FALSE(seen.noVisible);
    EXPECT_TRUE(seen.onTop);
    EXPECT_EQ(seen.title, QStringLiteral("Mensagem"));
    // Without sound: nothing played, no beep.
    EXPECT_TRUE(output.played.isEmpty());
    EXPECT_EQ(output.beeps, 0);
}

TEST_F(StandardMessageTest, ErrorSoundPlaysTheFileOrBeeps)
{
    const QString wav = folder.filePath(QStringLiteral("Erro.wav"));
    QFile f(wav);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("RIFF");
    f.close();
    const struct {
        const char *what;
        QString file;  // empty: the default setting
        bool playable;
        int played, beeps;
    } cases[] = {
        {"file there", wav, true, 1, 0},
        {"file cannot be played", wav, false, 1, 1},
        {"file missing", folder.filePath(QStringLiteral("nao_existe.wav")), true, 0, 1},
        {"default c:\\work\\Erro.wav", QString(), true, 0, 1},
    };
    for (const auto &c : cases) {
        // A fresh recorder per case, so played files and beeps from the previous case are not
        // counted again.
        output = RecordingOutput();
        output.playable = c.playable;
        if (!c.file.isEmpty())
            soundFile(c.file);
        else
            QFile::remove(folder.filePath(QStringLiteral("korvaproducao.ini")));
        show(QStringLiteral("Erro"), 12, true);
        EXPECT_EQ(output.played.size(), c.played) << c.what;
        EXPECT_EQ(output.beeps, c.beeps) << c.what;
    }
}

/*
 * Plays an error sound or beeps, through a swappable SoundOutput. SoundOutput::current returns the
 * output set by SoundOutput::replace, or else a lazily built default that uses QSoundEffect.
 * playErrorSound calls play only when the file exists, beeps when the file is missing or play
 * returns false, and swallows any exception.
 */
#include "host/error_sound.h"

#include <QApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace korva {

namespace {

// play always reports that it started. An effect that errors out beeps and deletes itself. One
// that stops playing while Ready deletes itself too, so no effect stays alive after it finishes.
class MultimediaOutput : public SoundOutput {
public:
    bool play(const QString &file) override
    {
        // Owned by the application, so the sound outlives the window that started it.
        auto *effect = new QSoundEffect(qApp);
        QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
            if (effect->status() == QSoundEffect::Error) {
                QApplication::beep();
                effect->deleteLater();
            }
        });
        QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
            if (!effect->isPlaying() && effect->status() == QSoundEffect::Ready)
                effect->deleteLater();
        });
        effect->setSource(QUrl::fromLocalFile(file));
        effect->play();
        return true;
    }
    void beep() override { QApplication::beep(); }
};

// A function-local static that is returned by reference, so replace can write it and current can
// read it without a global object.
SoundOutput *&replacement()
{
    static SoundOutput *output = nullptr;
    return output;
}

}  // namespace

SoundOutput &SoundOutput::current()
{
    // The default output is built on the first call and is not used at all while a replacement is
    // set.
    static MultimediaOutput standard;
    return replacement() ? *replacement() : standard;
}

void SoundOutput::replace(SoundOutput *output)
{
    replacement() = output;
}

void playErrorSound(const QString &file)
{
    SoundOutput &output = SoundOutput::current();
    try {
        // The file is checked first, so the output's play is never asked to open a missing path.
        if (QFileInfo(file).isFile() && output.play(file))
            return;
        output.beep();
    } catch (...) {
        // A sound is never worth a failure.
    }
}

}  // namespace korva

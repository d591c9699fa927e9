#pragma once
// The error sound of the standard message window: the sound file when it exists and can be
// played (without waiting for its end), the system's beep otherwise. Nothing here ever
// shows a message or fails.

#include <QString>

namespace korva {

/// Where sounds go. The application's default plays files through Qt Multimedia; tests put
/// their own in place.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    /// Starts playing a file; false when it cannot start. A file found unplayable later
    /// beeps instead.
    virtual bool play(const QString &file) = 0;
    virtual void beep() = 0;

    static SoundOutput &current();
    /// Puts an output in place (not owned); nullptr restores the default.
    static void replace(SoundOutput *output);
};

/// Plays the sound file, or beeps when it is missing or cannot be played.
void playErrorSound(const QString &file);

}  // namespace korva

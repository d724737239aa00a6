#ifndef SOUNDCUES_H
#define SOUNDCUES_H

#include <QString>

#include <functional>

// Short wave files from the program's "sounds/" folder; they play whenever called. A missing
// or broken file, or no sound output, is silence; a file that cannot be played is named once on
// stderr.
void playSound(const QString &name);
void playInitSound();
void playCompleteSound(bool ok);
// Failure cue for any of bits 0..6 of the unit status word, else warning cue for any of bits
// 8..14; bits 7 and 15 (the OFC state) never sound.
void playUswErrorSound(int word);

// Plays the file at the full path given. The default hands it to the platform's asynchronous
// playback; a test puts a recorder in its place. An empty player restores the default.
using SoundPlayer = std::function<void(const QString &path)>;
void setSoundPlayer(const SoundPlayer &player);

#endif

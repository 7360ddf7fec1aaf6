#pragma once
// Music command strings: notes A..G with an optional length, rests (P), the
// octave (O), the default length (L), the tempo (T) and the articulation
// (MN, ML, MS). Letters in either case; spaces are skipped anywhere, even
// between the digits of a number.
#include <string>

namespace shootz {

enum class Articulation { Normal, Legato, Staccato };

// One per program, kept from one tune to the next for the whole run.
struct MusicSettings {
    int tempo = 120;      // quarter notes a minute, 32..255
    int octave = 4;       // 0..6
    int defaultLength = 4;  // 1..64: 4 a quarter note, 8 an eighth, 10 a tenth
    Articulation articulation = Articulation::Normal;
};

MusicSettings& musicSettings();

// Queues the tune and returns once the queue is no longer busy: during the
// last tick of the second-to-last note, while the last one still sounds.
// Anything it cannot read is an illegal function call.
void playMusic(const std::string& commands);

// Back to the settings at program start (tests).
void resetMusicSettings();

}  // namespace shootz

/*
 * Plays music command strings by turning each note and rest into entries of the sound queue. A
 * Reader hands out letters and numbers, runCommand acts on one command at a time, and the queue
 * functions work out durations from the settings in force at that moment. Those settings live in
 * the shared presentation state, so a tune inherits what the previous one set. Commands take
 * effect as they are read: the string is not checked as a whole first.
 */
#include "presentation/music.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "presentation/errors.h"
#include "presentation/pacing.h"
#include "presentation/presentation_state.h"
#include "presentation/sound_queue.h"

namespace shootz {

namespace {

// C, C#, D, ... B in octave 6, in Hz.
constexpr int OctaveSixHz[12] = {4186, 4435, 4699, 4978, 5274, 5588, 5920, 6272, 6645, 7040, 7459, 7902};
constexpr int HighestOctave = 6;

// Semitones above C, so A gives 9. The letter must be an upper-case A to G, which the case labels
// in runCommand ensure.
int semitoneOf(char letter) {
    static constexpr int FromA[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    return FromA[letter - 'A'];
}

// Each octave down halves the frequency, rounded with halves up.
int noteFrequency(char letter, int octave) {
    int shift = HighestOctave - octave;
    int base = OctaveSixHz[semitoneOf(letter)];
    // Adding half the divisor before the shift rounds: C in octave 4 is (4186 + 2) >> 2 = 1047.
    // Octave 6 is handled apart because shift - 1 would be a negative shift count.
    return shift == 0 ? base : (base + (1 << (shift - 1))) >> shift;
}

// Reads the string command by command, skipping spaces.
class Reader {
public:
    explicit Reader(const std::string& text) : text_(text) {}

    bool atEnd() {
        skipSpaces();
        return at_ >= text_.size();
    }
    char letter() {
        skipSpaces();
        if (at_ >= text_.size()) illegalFunctionCall();
        return static_cast<char>(std::toupper(static_cast<unsigned char>(text_[at_++])));
    }
    // A number written here, if any; its digits may have spaces between them.
    std::optional<int> number() {
        skipSpaces();
        if (at_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[at_]))) return std::nullopt;
        int value = 0;
        while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
            // Capping after each digit keeps the next product within int, however long the run of
            // digits.
            value = std::min(value * 10 + (text_[at_] - '0'), 1'000'000);  // far beyond any range
            ++at_;
            skipSpaces();
        }
        return value;
    }
    int numberIn(int low, int high) {
        std::optional<int> n = number();
        if (!n || *n < low || *n > high) illegalFunctionCall();
        return *n;
    }

private:
    void skipSpaces() {
        while (at_ < text_.size() && text_[at_] == ' ') ++at_;
    }
    // Held by reference, so the text must outlive the reader.
    const std::string& text_;
    std::size_t at_ = 0;
};

// A part of count k lasts k + floor(k / 2) sound ticks.
void queuePart(int frequency, int count, bool isNote) {
    queueSound(SoundEntry{frequency, std::min(count + count / 2, MaxSoundTicks), isNote});
}

// The tempo and length limits keep this between 5 (tempo 255, length 64) and 3000 (tempo 32,
// length 1), so it is never a division by zero.
int baseCount(int length) { return 96000 / (presentation.music.tempo * length); }

void queueNote(int frequency, int length) {
    int d = baseCount(length);
    int tone = d;
    int tail = 0;
    // At tempo 120 a quarter note has d = 200: Normal sounds 175 and is silent for 25, Staccato
    // splits it 150 and 50, Legato sounds all 200. In ticks, the Normal parts last 262 and 37.
    switch (presentation.music.articulation) {
        case Articulation::Normal:
            tone = 7 * d / 8;
            tail = d / 8;
            break;
        case Articulation::Legato: break;
        case Articulation::Staccato:
            tone = 3 * d / 4;
            tail = d / 4;
            break;
    }
    queuePart(frequency, std::max(tone, 1), true);
    // A short note can have no gap at all: d = 5 in Normal gives 5 / 8 = 0. The gap is marked as
    // not a note, whereas a written rest is marked as one.
    if (tail > 0) queuePart(0, tail, false);
}

void queueRest(int length) { queuePart(0, std::max(baseCount(length), 1), true); }

void runCommand(Reader& reader) {
    MusicSettings& settings = presentation.music;
    char command = reader.letter();
    switch (command) {
        case 'A': case 'B': case 'C': case 'D': case 'E': case 'F': case 'G': {
            std::optional<int> length = reader.number();
            // A written length of 0 is refused here, though P accepts 0 and queues nothing.
            if (length && (*length < 1 || *length > 64)) illegalFunctionCall();
            queueNote(noteFrequency(command, settings.octave), length.value_or(settings.defaultLength));
            break;
        }
        case 'P': {
            int length = reader.numberIn(0, 64);
            if (length > 0) queueRest(length);
            break;
        }
        case 'O': settings.octave = reader.numberIn(0, HighestOctave); break;
        case 'L': settings.defaultLength = reader.numberIn(1, 64); break;
        case 'T': settings.tempo = reader.numberIn(32, 255); break;
        case 'M':
            switch (reader.letter()) {
                case 'N': settings.articulation = Articulation::Normal; break;
                case 'L': settings.articulation = Articulation::Legato; break;
                case 'S': settings.articulation = Articulation::Staccato; break;
                default: illegalFunctionCall();
            }
            break;
        default: illegalFunctionCall();
    }
}

}  // namespace

MusicSettings& musicSettings() { return presentation.music; }

void playMusic(const std::string& commands) {
    // Charges this call and any pending work to the model clock before the first note is queued.
    finishOperation();
    Reader reader(commands);
    while (!reader.atEnd()) runCommand(reader);
    waitWhileSoundBusy();
}

void resetMusicSettings() { presentation.music = MusicSettings{}; }

}  // namespace shootz

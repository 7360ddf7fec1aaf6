// Music strings played on the headless host. The input's zero bytes split it
// into tunes played one after another, so the settings one leaves (tempo,
// octave, length, articulation) carry into the next, as in the game. The
// host's clock is virtual: even the longest tunes take moments.
//
// Besides the sanitizers' checks: the same tunes in upper case without their
// spaces must queue the same sounds and leave the same settings, as case and
// spaces mean nothing in the notation.
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "presentation/music.h"
#include "presentation/sound_queue.h"

namespace {

using namespace shootz;

struct Outcome {
    std::vector<bool> faults;  // per tune: an illegal function call, the right answer to a bad string
    std::vector<SoundLogEntry> sounds;
    MusicSettings settings;

    bool operator==(const Outcome& o) const {
        if (faults != o.faults || sounds.size() != o.sounds.size()) return false;
        for (std::size_t i = 0; i < sounds.size(); ++i)
            if (sounds[i].frequency != o.sounds[i].frequency || sounds[i].ticks != o.sounds[i].ticks ||
                sounds[i].isNote != o.sounds[i].isNote)
                return false;
        return settings.tempo == o.settings.tempo && settings.octave == o.settings.octave &&
               settings.defaultLength == o.settings.defaultLength && settings.articulation == o.settings.articulation;
    }
};

Outcome play(const std::vector<std::string>& tunes) {
    fuzz::freshHost();
    Outcome outcome;
    for (const std::string& tune : tunes) {
        bool fault = false;
        try {
            playMusic(tune);
            FUZZ_CHECK(!soundQueueBusy());
        } catch (const IllegalFunctionCall&) {
            fault = true;
        }
        outcome.faults.push_back(fault);
        const MusicSettings& m = musicSettings();
        FUZZ_CHECK(m.tempo >= 32 && m.tempo <= 255);
        FUZZ_CHECK(m.octave >= 0 && m.octave <= 6);
        FUZZ_CHECK(m.defaultLength >= 1 && m.defaultLength <= 64);
    }
    for (const SoundLogEntry& e : soundLog()) FUZZ_CHECK(e.ticks >= 1 && e.ticks <= MaxSoundTicks);
    outcome.sounds = soundLog();
    outcome.settings = musicSettings();
    return outcome;
}

std::string plainForm(const std::string& tune) {
    std::string plain;
    for (char c : tune) {
        if (c == ' ') continue;
        plain += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return plain;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> tunes, plain;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (;;) {
        std::size_t zero = rest.find('\0');
        tunes.emplace_back(rest.substr(0, zero));
        plain.push_back(plainForm(tunes.back()));
        if (zero == std::string_view::npos) break;
        rest.remove_prefix(zero + 1);
    }
    const Outcome written = play(tunes);
    if (plain != tunes) FUZZ_CHECK(written == play(plain));
    return 0;
}

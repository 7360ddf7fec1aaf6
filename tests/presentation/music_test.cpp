/*
 * Plays tune strings with playMusic and compares what they add to the sound log with frequencies
 * and ticks worked out by hand. The ticks follow one sum: d = floor(96000 / (tempo * length)) is
 * split into tone and tail by the style, and each part, rounded down, is multiplied by 1.5 and
 * rounded down again. Octave, length, tempo and style last from one tune to the next, so the order
 * of the playMusic calls in a test is part of what it checks.
 */
#include <gtest/gtest.h>

#include <vector>

#include "presentation/presentation.h"
#include "support/headless_fixture.h"

namespace shootz::testing {
namespace {

constexpr const char* TitleTune = "mn O0 l6 T255 FFGFFBFFA dded";
constexpr const char* ComputerWinsTune = "p12 T130MLO0L10  CDEFGGG O1 MLT100 ABCGGD";
constexpr const char* TournamentTune = "mn t140 o1l64cdefgabo2cdefgabo3cdefgabo4l5cl20cco3l8bagbl5a";
constexpr const char* CreditsChord = "mn o3t200 c10c5c2dd10 p4";

// A log entry without its start tick. A rest is frequency 0 with isNote true, while the silent
// tail of a note is frequency 0 with isNote false, so the flag is what tells them apart.
struct Part {
    int frequency;
    int ticks;
    bool isNote;
    bool operator==(const Part&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Part& p) {
    return out << "{" << p.frequency << ", " << p.ticks << ", " << (p.isNote ? "note" : "tail") << "}";
}

// Tests that play an earlier tune keep soundLog().size() from before the next one and pass it as
// first, so the earlier entries stay out of the comparison.
std::vector<Part> partsFrom(std::size_t first) {
    std::vector<Part> parts;
    for (std::size_t i = first; i < soundLog().size(); ++i) {
        const SoundLogEntry& e = soundLog()[i];
        parts.push_back(Part{e.frequency, e.ticks, e.isNote});
    }
    return parts;
}

// Normal style: each note a tone and a tail.
std::vector<Part> normalNotes(const std::vector<int>& frequencies, int tone, int tail) {
    std::vector<Part> parts;
    for (int f : frequencies) {
        parts.push_back({f, tone, true});
        parts.push_back({0, tail, false});
    }
    return parts;
}

class MusicTest : public HeadlessTest {};

TEST_F(MusicTest, TitleTuneIsEightyOneTicksOfToneAndTenOfTailANote) {
    // 96000 / (255 * 6) gives d = 62; seven eighths of it is 54 -> 81 ticks, and one eighth is 7
    // -> 10.
    playMusic(TitleTune);
    EXPECT_EQ(partsFrom(0), normalNotes({87, 87, 98, 87, 87, 123, 87, 87, 110, 73, 73, 82, 73}, 81, 10));
    // No gaps and no overlaps: an entry starts on the tick where the one before it ends.
    for (std::size_t i = 1; i < soundLog().size(); ++i)
        EXPECT_EQ(soundLog()[i].startTick, soundLog()[i - 1].startTick + soundLog()[i - 1].ticks) << "entry " << i;
}

TEST_F(MusicTest, ComputerWinsTuneAfterTheTitleTune) {
    playMusic(TitleTune);
    std::size_t first = soundLog().size();
    playMusic(ComputerWinsTune);
    std::vector<Part> parts = partsFrom(first);
    // One rest, then seven and six legato notes, which have no tails to count.
    ASSERT_EQ(parts.size(), 14u);
    // "p12" at the title tune's tempo 255.
    EXPECT_EQ(parts[0], (Part{0, 46, true}));
    // T130 legato, tenth notes: floor(96000 / 1300) = 73 -> 109 ticks.
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(parts[i], (Part{std::vector{65, 73, 82, 87, 98, 98, 98}[i - 1], 109, true}));
    // "O1 MLT100 ABCGGD": 96 -> 144 ticks, no tails.
    std::vector<int> last = {220, 247, 131, 196, 196, 147};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(parts[8 + i], (Part{last[i], 144, true}));
}

struct TuneCase {
    const char* tune;
    std::vector<Part> parts;
};

void PrintTo(const TuneCase& c, std::ostream* out) { *out << '"' << c.tune << '"'; }

class MusicTimingTest : public MusicTest, public ::testing::WithParamInterface<TuneCase> {};

// Each from the settings at program start: T120, O4, L4, normal.
TEST_P(MusicTimingTest, QueuesTheseParts) {
    playMusic(GetParam().tune);
    EXPECT_EQ(partsFrom(0), GetParam().parts);
}

// The lengths 5, 20 and 8 in the second tune give d = 160, 40 and 100. For l8 the tone is 87 ->
// 130 and the tail 12 -> 18, so rounding down loses one count of the 100.
INSTANTIATE_TEST_SUITE_P(
    Tunes, MusicTimingTest,
    ::testing::Values(
        // A quarter note at tempo 120: d = 200, tone 175 -> 262, tail 25 -> 37.
        TuneCase{"C", {{1047, 262, true}, {0, 37, false}}},
        TuneCase{"l5cl20cco3l8bagbl5a",
                 {{1047, 210, true}, {0, 30, false}, {1047, 52, true}, {0, 7, false}, {1047, 52, true}, {0, 7, false},
                  {988, 130, true},  {0, 18, false}, {880, 130, true}, {0, 18, false}, {784, 130, true}, {0, 18, false},
                  {988, 130, true},  {0, 18, false}, {880, 210, true}, {0, 30, false}}},
        // Either case, spaces anywhere, also inside numbers.
        TuneCase{" t 2 5 5 L 6 f ", {{1397, 81, true}, {0, 10, false}}},
        TuneCase{"T2 55l6F", {{1397, 81, true}, {0, 10, false}}},
        TuneCase{"m l o0 c", {{65, 300, true}}},
        TuneCase{"MSC", {{1047, 225, true}, {0, 75, false}}},
        // At tempo 255 a 64th note has d = 5: tone 4 -> 6 ticks, no tail.
        TuneCase{"T255L64C", {{1047, 6, true}}},
        // Rests are the whole count whatever the style; P0 does nothing.
        TuneCase{"P4 MLP4 P0", {{0, 300, true}, {0, 300, true}}},
        TuneCase{"o6c o0b o4b o3f o2a8", {{4186, 262, true}, {0, 37, false}, {123, 262, true}, {0, 37, false},
                                           {1976, 262, true}, {0, 37, false}, {699, 262, true}, {0, 37, false},
                                           {440, 130, true}, {0, 18, false}}},
        TuneCase{"", {}}));

struct ChordCase {
    const char* previousTune;
    int dTone;
    int dTail;
};

void PrintTo(const ChordCase& c, std::ostream* out) { *out << "after \"" << c.previousTune << '"'; }

class CreditsChordTest : public MusicTest, public ::testing::WithParamInterface<ChordCase> {};

// The first "d" of the chord has no length: it takes the one the tune before left.
TEST_P(CreditsChordTest, FirstDTakesTheLengthThePreviousTuneLeft) {
    playMusic(GetParam().previousTune);
    std::size_t first = soundLog().size();
    playMusic(CreditsChord);
    std::vector<Part> parts = partsFrom(first);
    ASSERT_EQ(parts.size(), 11u);
    // With two parts a note, the bare "d", the fourth note, is at 6 and 7. The numbers in c10, c5
    // and c2 hold for those notes alone and do not change the length it takes.
    EXPECT_EQ(parts[6], (Part{587, GetParam().dTone, true}));
    EXPECT_EQ(parts[7], (Part{0, GetParam().dTail, false}));
    EXPECT_EQ(parts[8], (Part{587, 63, true}));  // "d10" at tempo 200
    EXPECT_EQ(parts[10], (Part{0, 180, true}));   // "p4"
}

// The chord sets tempo 200 itself, so d is 96000 / (200 * length): length 6 gives 80, with a tone
// of 70 -> 105 ticks and a tail of 10 -> 15.
INSTANTIATE_TEST_SUITE_P(PreviousTunes, CreditsChordTest,
                         ::testing::Values(ChordCase{TitleTune, 105, 15},  // length 6: d = 80
                                           ChordCase{ComputerWinsTune, 63, 9},  // length 10: d = 48
                                           ChordCase{TournamentTune, 126, 18}));  // length 5: d = 96

TEST_F(MusicTest, SettingsLastFromTuneToTune) {
    playMusic("O2 L8 T200 ML");
    EXPECT_EQ(musicSettings().octave, 2);
    EXPECT_EQ(musicSettings().defaultLength, 8);
    EXPECT_EQ(musicSettings().tempo, 200);
    EXPECT_EQ(musicSettings().articulation, Articulation::Legato);
    playMusic("A");
    // The first tune holds settings alone and logs nothing. For A, 96000 / (200 * 8) = 60 -> 90
    // ticks, with no tail in legato.
    EXPECT_EQ(partsFrom(0), (std::vector<Part>{{440, 90, true}}));
}

class MusicErrorTest : public MusicTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MusicErrorTest, IsAnIllegalFunctionCall) { EXPECT_THROW(playMusic(GetParam()), IllegalFunctionCall); }

// Numbers just past a limit, such as O7, L65 and T256, letters that lack the number they need, and
// characters that are not taken. P0 is legal in the table above, but C0 is not.
INSTANTIATE_TEST_SUITE_P(Strings, MusicErrorTest,
                         ::testing::Values("O7", "L0", "L65", "P65", "T31", "T256", "C0", "C65", "O", "L", "T", "P",
                                           "H", "X", "c#", "c.", "MX", "M", "N10", "c;"));

}  // namespace
}  // namespace shootz::testing

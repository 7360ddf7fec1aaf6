#pragma once
// The screens of the game, one at a time, on the headless host: keys queued
// before a screen runs or typed while it waits, and looks at the screen in
// between.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "play/records.h"
#include "play/sprites.h"
#include "presentation/music.h"
#include "presentation/pacing.h"
#include "presentation/presentation.h"
#include "support/headless_fixture.h"
#include "support/screen_probe.h"

namespace shootz::testing {

// The game's sequence as the tests know it: state' = (state * 16598013 +
// 12820163) mod 2^24, and the fraction is state' / 2^24.
inline std::uint32_t followingState(std::uint32_t state) {
    return static_cast<std::uint32_t>((std::uint64_t{state} * 16598013u + 12820163u) & 0xFFFFFFu);
}

// The next `count` fractions from `state`, without moving the sequence.
inline std::vector<double> fractionsAfter(std::uint32_t state, int count) {
    std::vector<double> fractions;
    for (int i = 0; i < count; ++i) {
        state = followingState(state);
        fractions.push_back(state / 16777216.0);
    }
    return fractions;
}

// A state whose next draws give floor(r * k) equal to each wanted value.
inline std::uint32_t stateDrawing(const std::vector<std::pair<int, int>>& kAndValue) {
    for (std::uint32_t state = 1;; ++state) {
        std::uint32_t s = state;
        bool fits = true;
        for (auto [k, value] : kAndValue) {
            s = followingState(s);
            if (static_cast<int>(std::floor(s / 16777216.0 * k)) != value) {
                fits = false;
                break;
            }
        }
        if (fits) return state;
    }
}

// How many draws lead from state `from` to state `to` (-1: not within `limit`).
inline int drawsFromTo(std::uint32_t from, std::uint32_t to, int limit = 5000) {
    for (int n = 0; n <= limit; ++n, from = followingState(from))
        if (from == to) return n;
    return -1;
}

using Picture = std::vector<std::uint8_t>;  // the screen, row by row

inline Picture takePicture() { return screenPixels(); }
inline void putPicture(const Picture& picture) { mutableScreenPixels() = picture; }

// The right shooter's cells: its sprite writes x 283..291, height - 8 .. + 8.
inline Picture rightShooterArea(float height) {
    Picture area;
    for (int y = static_cast<int>(height) - 9; y <= static_cast<int>(height) + 9; ++y)
        for (int x = 282; x <= 292; ++x) area.push_back(pixelAt(x, y));
    return area;
}

// The same cells with only `sprite` drawn, from (290, height) in colour 15;
// the screen is left as it was.
inline Picture spriteAlone(std::string_view sprite, float height) {
    const Picture saved = takePicture();
    const ScreenState state = screenState();
    clearScreen();
    setColour(15);
    drawSprite(sprite, SpriteOriginX[PlayerTwo], height);
    Picture area = rightShooterArea(height);
    putPicture(saved);
    screenState() = state;
    return area;
}

// The colours other than 0 in a rectangle of pixels (inclusive bounds).
inline std::set<int> coloursIn(int x1, int y1, int x2, int y2) {
    std::set<int> colours;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (int c = pixelAt(x, y); c != 0) colours.insert(c);
    return colours;
}

// The colours other than 0 in a text row.
inline std::set<int> coloursOfRow(int row) {
    const ModeGeometry& g = currentGeometry();
    return coloursIn(0, (row - 1) * g.cellHeight, g.width - 1, row * g.cellHeight - 1);
}

// `count` characters of a text row from `column` on.
inline std::string textAt(int row, int column, int count) {
    std::string text;
    for (int c = column; c < column + count; ++c) text += characterAt(row, c);
    return text;
}

// One sound as a tune leaves it in the log, without its start time.
struct Note {
    int frequency = 0;
    int ticks = 0;
    bool isNote = false;
    bool operator==(const Note&) const = default;
};

inline std::vector<Note> loggedNotes(std::size_t from = 0) {
    std::vector<Note> notes;
    for (std::size_t i = from; i < soundLog().size(); ++i)
        notes.push_back({soundLog()[i].frequency, soundLog()[i].ticks, soundLog()[i].isNote});
    return notes;
}

// What a tune leaves in the log when played from the music settings of
// program start. Leaves the sound as at program start.
inline std::vector<Note> tuneNotes(std::string_view music) {
    resetSound();
    playMusic(std::string(music));
    std::vector<Note> notes = loggedNotes();
    resetSound();
    return notes;
}

inline std::vector<Note> joined(std::vector<std::vector<Note>> parts) {
    std::vector<Note> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

class FlowTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        host.onCheckpoint = [this] {
            if (!waitingInReadLine()) return;
            // A wait that nobody ends would hang the test; no test plays this long.
            if (modelNanoseconds() > 300'000'000'000) throw std::runtime_error("a wait was never ended");
            if (atWait) atWait();
        };
    }

    // Queues a line ended with Enter.
    void typeLine(const std::string& text) { type(text + "\r"); }

    // Called whenever a screen waits for a typed line with nothing typed;
    // it must type, or the wait goes on.
    std::function<void()> atWait;

    // A two-player match or a tournament set up as the menu leaves it, on
    // the 320x200 screen in colour 15.
    static void setUpPlay(GameMode mode, std::int16_t roundsToWin) {
        setScreenMode(ScreenMode::MODE_320X200_256);
        settings.frameDivisor = 40;
        settings.gameMode = mode;
        settings.roundsToWin = roundsToWin;
        settings.matchBackground = 3;
        round.shooters[PlayerOne].score = 0;
        round.shooters[PlayerTwo].score = 0;
        match.roundNumber = 1;
        match.stageBackground = mode == GameMode::Tournament ? 5 : settings.matchBackground;
        match.opponentNumber = 1;
        match.tournamentStage = 1;
        match.opponentRank = 5;
        setColour(15);
    }

    // The tournament at one of its six stages, as the match end leaves it.
    static void setStage(int stage, std::int16_t roundsToWin) {
        setUpPlay(GameMode::Tournament, roundsToWin);
        match.tournamentStage = static_cast<float>(stage);
        match.opponentNumber = static_cast<float>(stage);
        match.opponentRank = stage == 6 ? 1.0f : static_cast<float>(6 - stage);
        match.stageBackground = stage == 6 ? 5.0f : match.opponentRank;
    }
};

}  // namespace shootz::testing

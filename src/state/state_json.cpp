/*
 * Turns the running game's records and part of its presentation state into JSON. The write
 * functions are templates over the writer, so one description of the document serves both JsonTree
 * and JsonText: each public function makes a writer, passes it through and takes the result. They
 * read the global gameRecords and presentation directly and change neither. The document is a
 * selection, without the menu, the timer or the sound queue for example, and a new field shows up
 * only once a line is added for it here.
 */
#include "state/state_json.h"

#include "flow/driver.h"
#include "state/game_state.h"
#include "state/json_out.h"

namespace shootz {

namespace {

// Texts of the game may hold any byte; JSON wants UTF-8, so each byte is
// taken as the code point of the same number.
std::string bytesAsUtf8(const std::string& bytes) {
    std::string out;
    // The loop variable has to be unsigned: as a signed char, a byte from 0x80 up would be
    // negative and pass the test for a single byte.
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // Two bytes are enough for 0x80 to 0xFF. 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 =
            // 0xA9, the UTF-8 form of U+00E9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The overloads of name turn an enumeration into its JSON text. A value without a case of its own
// comes out as "Unset", so an enumerator added later needs a case to be told apart.
const char* name(Direction d) {
    switch (d) {
        case Direction::Up: return "Up";
        case Direction::Down: return "Down";
        default: return "Unset";
    }
}
const char* name(ShotState s) {
    switch (s) {
        case ShotState::Free: return "Free";
        case ShotState::InFlight: return "InFlight";
        default: return "Unset";
    }
}
const char* name(GameMode m) {
    switch (m) {
        case GameMode::Tournament: return "Tournament";
        case GameMode::Match: return "Match";
        default: return "Unset";
    }
}

template <class Out, class T>
void member(Out& out, std::string_view name, const T& value) {
    out.key(name);
    out.value(value);
}

template <class Out>
void writeShooter(Out& out, const Shooter& s) {
    out.beginObject();
    member(out, "height", s.height);
    member(out, "direction", name(s.direction));
    member(out, "speed", s.speed);
    member(out, "actions", s.actions);
    member(out, "verticalRequest", s.verticalRequest);
    member(out, "fireRequest", s.fireRequest);
    out.key("shots");
    out.beginArray();
    for (const Shot& shot : s.shots) {
        out.beginObject();
        member(out, "state", name(shot.state));
        member(out, "x", shot.x);
        member(out, "y", shot.y);
        out.end();
    }
    // Closes the array of shots; the end inside the loop closed each shot, and the last one below
    // closes the shooter. Each begin needs exactly one end, or the fields after it land at the
    // wrong level.
    out.end();
    member(out, "score", s.score);
    out.end();
}

template <class Out>
void writeScreenState(Out& out) {
    const ScreenState& s = presentation.screen;
    out.beginObject();
    // graphicsActive is asked first, so the result is "text" whatever mode still holds. With
    // graphics on, any mode other than 640x480 is shown as the 320x200 one.
    member(out, "mode", !s.graphicsActive                        ? "text"
                        : s.mode == ScreenMode::MODE_640X480_16 ? "MODE_640X480_16"
                                                                : "MODE_320X200_256");
    member(out, "foregroundColour", s.foregroundColour);
    member(out, "penColour", s.penColour);
    member(out, "textRow", s.textRow);
    member(out, "textColumn", s.textColumn);
    member(out, "cursorX", s.cursorX);
    member(out, "cursorY", s.cursorY);
    member(out, "cursorFractionX", s.cursorFractionX);
    member(out, "cursorFractionY", s.cursorFractionY);
    member(out, "scrollTop", s.scrollTop);
    member(out, "scrollBottom", s.scrollBottom);
    member(out, "turtleScale", s.turtleScale);
    out.key("turtleAngle");
    // An angle that was never set is shown as null, which keeps it apart from a real angle of 0.
    if (s.turtleAngleSet)
        out.value(s.turtleAngle);
    else
        out.null();
    out.end();
}

template <class Out>
void writeGameState(Out& out) {
    const GameRecords& g = gameRecords;
    const GameSettings& settings = g.settings;
    const MatchState& match = g.match;
    const RoundState& r = g.round;
    const OpponentState& o = g.opponent;
    const SceneryState& sc = g.scenery;
    out.beginObject();
    member(out, "screen", screenName(g.flow.screen.id));
    // Nanoseconds to milliseconds with the fraction kept: 1500000 becomes 1.5.
    member(out, "virtualMs", static_cast<double>(presentation.clock.nanoseconds) / 1e6);
    member(out, "calibrationCount", g.calibrationCount);
    out.key("settings");
    out.beginObject();
    member(out, "frameDivisor", settings.frameDivisor);
    member(out, "soundMuted", settings.soundMuted);
    member(out, "gameMode", name(settings.gameMode));
    member(out, "roundsToWin", settings.roundsToWin);
    member(out, "matchBackground", settings.matchBackground);
    out.end();
    out.key("match");
    out.beginObject();
    member(out, "roundNumber", match.roundNumber);
    member(out, "stageBackground", match.stageBackground);
    member(out, "opponentNumber", match.opponentNumber);
    member(out, "tournamentStage", match.tournamentStage);
    member(out, "opponentRank", match.opponentRank);
    out.end();
    out.key("round");
    out.beginObject();
    // Three records, r, o and sc, share this one object, so a field added to any of them needs a
    // name that the other two do not use.
    out.key("shooters");
    out.beginArray();
    for (const Shooter& s : r.shooters) writeShooter(out, s);
    out.end();
    member(out, "passCounter", r.passCounter);
    member(out, "lastKey", bytesAsUtf8(r.lastKey));
    member(out, "backgroundOffRequest", r.backgroundOffRequest);
    member(out, "dodgeWaitShot1", o.dodgeWaitShot1);
    member(out, "dodgeWaitShot2", o.dodgeWaitShot2);
    member(out, "fireWait", o.fireWait);
    member(out, "dodgeRoll", o.dodgeRoll);
    member(out, "fireRoll", o.fireRoll);
    member(out, "p1ShotAlert", o.p1ShotAlert);
    member(out, "idleMoveOdds", o.idleMoveOdds);
    member(out, "idleMoveRoll", o.idleMoveRoll);
    member(out, "moveChoice", o.moveChoice);
    member(out, "idleFireRoll", o.idleFireRoll);
    member(out, "reactRoll", o.reactRoll);
    member(out, "driftX", sc.driftX);
    member(out, "driftY", sc.driftY);
    member(out, "scatterX1", sc.scatterX1);
    member(out, "scatterY1", sc.scatterY1);
    member(out, "scatterX2", sc.scatterX2);
    member(out, "scatterY2", sc.scatterY2);
    member(out, "scatterRoll", sc.scatterRoll);
    member(out, "waveColour", sc.waveColour);
    member(out, "sunRadius", sc.sunRadius);
    member(out, "driftRoll", sc.driftRoll);
    member(out, "sparkColour", sc.sparkColour);
    member(out, "burstX", r.burstX);
    member(out, "burstY", r.burstY);
    member(out, "burstColour", r.burstColour);
    member(out, "burstRoll", r.burstRoll);
    member(out, "effectStep", r.effectStep);
    out.end();
    out.key("screenState");
    writeScreenState(out);
    out.key("counters");
    out.beginObject();
    member(out, "mainLoopPasses", g.counters.mainLoopPasses);
    member(out, "movementSteps", g.counters.movementSteps);
    member(out, "menuPasses", g.counters.menuPasses);
    out.end();
    out.key("random");
    out.beginObject();
    member(out, "state", presentation.random);
    out.end();
    out.end();
}

}  // namespace

// Gives the screen object alone, as the root, where gameStateJson has it under "screenState".
nlohmann::json screenStateJson() {
    JsonTree out;
    writeScreenState(out);
    return out.take();
}

nlohmann::json gameStateJson() {
    JsonTree out;
    writeGameState(out);
    return out.take();
}

// Runs the same writeGameState as gameStateJson, so a field added there reaches both forms.
std::string gameStateJsonText() {
    JsonText out;
    writeGameState(out);
    return out.take();
}

}  // namespace shootz

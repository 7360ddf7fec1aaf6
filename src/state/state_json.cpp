#include "state/state_json.h"

#include "flow/driver.h"
#include "state/game_state.h"

namespace shootz {

namespace {

// Texts of the game may hold any byte; JSON wants UTF-8, so each byte is
// taken as the code point of the same number.
std::string bytesAsUtf8(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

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

nlohmann::json shooterJson(const Shooter& s) {
    nlohmann::json shots = nlohmann::json::array();
    for (const Shot& shot : s.shots) shots.push_back({{"state", name(shot.state)}, {"x", shot.x}, {"y", shot.y}});
    return {{"height", s.height},           {"direction", name(s.direction)}, {"speed", s.speed},
            {"actions", s.actions},         {"verticalRequest", s.verticalRequest},
            {"fireRequest", s.fireRequest}, {"shots", shots},                 {"score", s.score}};
}

}  // namespace

nlohmann::json screenStateJson() {
    const ScreenState& s = presentation.screen;
    nlohmann::json angle = nullptr;
    if (s.turtleAngleSet) angle = s.turtleAngle;
    return {{"mode", !s.graphicsActive ? "text"
                     : s.mode == ScreenMode::MODE_640X480_16 ? "MODE_640X480_16" : "MODE_320X200_256"},
            {"foregroundColour", s.foregroundColour},
            {"penColour", s.penColour},
            {"textRow", s.textRow},
            {"textColumn", s.textColumn},
            {"cursorX", s.cursorX},
            {"cursorY", s.cursorY},
            {"cursorFractionX", s.cursorFractionX},
            {"cursorFractionY", s.cursorFractionY},
            {"scrollTop", s.scrollTop},
            {"scrollBottom", s.scrollBottom},
            {"turtleScale", s.turtleScale},
            {"turtleAngle", angle}};
}

nlohmann::json gameStateJson() {
    const GameRecords& g = gameRecords;
    const GameSettings& settings = g.settings;
    const MatchState& match = g.match;
    const RoundState& r = g.round;
    const OpponentState& o = g.opponent;
    const SceneryState& sc = g.scenery;
    nlohmann::json shooters = nlohmann::json::array();
    for (const Shooter& s : r.shooters) shooters.push_back(shooterJson(s));
    return {
        {"screen", screenName(g.flow.screen.id)},
        {"virtualMs", static_cast<double>(presentation.clock.nanoseconds) / 1e6},
        {"calibrationCount", g.calibrationCount},
        {"settings",
         {{"frameDivisor", settings.frameDivisor},
          {"soundMuted", settings.soundMuted},
          {"gameMode", name(settings.gameMode)},
          {"roundsToWin", settings.roundsToWin},
          {"matchBackground", settings.matchBackground}}},
        {"match",
         {{"roundNumber", match.roundNumber},
          {"stageBackground", match.stageBackground},
          {"opponentNumber", match.opponentNumber},
          {"tournamentStage", match.tournamentStage},
          {"opponentRank", match.opponentRank}}},
        {"round",
         {{"shooters", shooters},
          {"passCounter", r.passCounter},
          {"lastKey", bytesAsUtf8(r.lastKey)},
          {"backgroundOffRequest", r.backgroundOffRequest},
          {"dodgeWaitShot1", o.dodgeWaitShot1},
          {"dodgeWaitShot2", o.dodgeWaitShot2},
          {"fireWait", o.fireWait},
          {"dodgeRoll", o.dodgeRoll},
          {"fireRoll", o.fireRoll},
          {"p1ShotAlert", o.p1ShotAlert},
          {"idleMoveOdds", o.idleMoveOdds},
          {"idleMoveRoll", o.idleMoveRoll},
          {"moveChoice", o.moveChoice},
          {"idleFireRoll", o.idleFireRoll},
          {"reactRoll", o.reactRoll},
          {"driftX", sc.driftX},
          {"driftY", sc.driftY},
          {"scatterX1", sc.scatterX1},
          {"scatterY1", sc.scatterY1},
          {"scatterX2", sc.scatterX2},
          {"scatterY2", sc.scatterY2},
          {"scatterRoll", sc.scatterRoll},
          {"waveColour", sc.waveColour},
          {"sunRadius", sc.sunRadius},
          {"driftRoll", sc.driftRoll},
          {"sparkColour", sc.sparkColour},
          {"burstX", r.burstX},
          {"burstY", r.burstY},
          {"burstColour", r.burstColour},
          {"burstRoll", r.burstRoll},
          {"effectStep", r.effectStep}}},
        {"screenState", screenStateJson()},
        {"counters",
         {{"mainLoopPasses", g.counters.mainLoopPasses},
          {"movementSteps", g.counters.movementSteps},
          {"menuPasses", g.counters.menuPasses}}},
        {"random", {{"state", presentation.random}}},
    };
}

}  // namespace shootz

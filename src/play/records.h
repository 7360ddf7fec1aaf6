#pragma once
// The game's data: one instance of each record for the whole run, read and
// written directly by the screens and the round play. Numbers are
// single-precision reals unless noted; everything starts at zero. Flags such
// as soundMuted hold only 0 and 1 but stay numbers, as the game does
// arithmetic and comparisons on them like on any other number.
#include <array>
#include <cstdint>
#include <string>

namespace shootz {

enum class Direction { Unset, Up, Down };
enum class ShotState { Unset, Free, InFlight };
enum class GameMode { Unset, Tournament, Match };

struct GameSettings {
    float frameDivisor = 0;     // main-loop passes per movement step
    float soundMuted = 0;       // 0, or 1: every tune and tone is skipped; a number, as the game tests and sets it
    GameMode gameMode = GameMode::Unset;
    std::int16_t roundsToWin = 0;
    float matchBackground = 0;  // stage scenery of a two-player match, 1..5
};

struct MatchState {
    float roundNumber = 0;
    float stageBackground = 0;  // 1..5; 5 is the plain arena
    float opponentNumber = 0;
    float tournamentStage = 0;  // 1..6; 6 is the hidden opponent
    float opponentRank = 0;     // 5 for the first opponent down to 1
};

struct Shot {
    ShotState state = ShotState::Unset;
    float x = 0;  // drawing origin; a free slot keeps (0, 0), outside every hit window
    float y = 0;
};

struct Shooter {
    float height = 0;  // y of the sprite's drawing origin
    Direction direction = Direction::Unset;
    float speed = 0;            // pixels a movement step, 1..3
    float actions = 0;          // shots left before the next visit to the top, 0..2
    float verticalRequest = 0;  // key presses asking for an up or down shot
    float fireRequest = 0;      // key presses asking for a horizontal shot
    std::array<Shot, 2> shots{};
    float score = 0;
};

struct RoundState {
    std::array<Shooter, 2> shooters{};  // player 1 (left), player 2 (right)
    float passCounter = 0;              // main-loop passes since the last movement step
    std::string lastKey;
    float backgroundOffRequest = 0;

    // The burst of specks after a hit (and the tournament win's rays).
    float burstX = 0;
    float burstY = 0;
    float burstColour = 0;
    float burstRoll = 0;
    std::int16_t effectStep = 0;
};

// The computer opponent's waits and rolls; they run on across rounds.
struct OpponentState {
    float dodgeWaitShot1 = 0;
    float dodgeWaitShot2 = 0;
    float fireWait = 0;
    float dodgeRoll = 0;
    float fireRoll = 0;
    float p1ShotAlert = 0;
    float idleMoveOdds = 0;
    float idleMoveRoll = 0;
    float moveChoice = 0;
    float idleFireRoll = 0;
    float reactRoll = 0;
};

// The animated stage scenery.
struct SceneryState {
    float driftX = 0;
    float driftY = 0;
    float scatterX1 = 0;
    float scatterY1 = 0;
    float scatterX2 = 0;
    float scatterY2 = 0;
    float scatterRoll = 0;
    float waveColour = 0;
    float sunRadius = 0;
    float driftRoll = 0;
    float sparkColour = 0;
};

// The records of play, parts of the one game state (state/game_state.h).
extern GameSettings& settings;
extern MatchState& match;
extern RoundState& round;
extern OpponentState& opponent;
extern SceneryState& scenery;

// Players by index into RoundState::shooters.
inline constexpr int PlayerOne = 0;
inline constexpr int PlayerTwo = 1;

// Fixed geometry of play, by player where it differs.
inline constexpr std::array<int, 2> SpriteOriginX = {33, 290};
inline constexpr std::array<int, 2> TrampolineOriginX = {29, 290};
inline constexpr int TrampolineOriginY = 155;
inline constexpr std::array<int, 2> HouseOriginX = {30, 285};
inline constexpr int HouseOriginY = 18;
inline constexpr std::array<int, 2> ShotStartX = {40, 281};
inline constexpr std::array<int, 2> RecoilSpriteOriginX = {34, 289};
inline constexpr int RecoilSpriteOffsetY = 8;  // height - 8 for an up shot, height + 8 for a down shot
inline constexpr std::array<int, 2> ShotStep = {+4, -4};  // x change of a shot per movement step
inline constexpr int PlayerOneShotLeavesAtX = 315;  // x >= 315
inline constexpr int PlayerTwoShotLeavesAtX = 5;    // x <= 5
// The black box that wipes a leaving shot: x from..to, y - 2 .. y + 2.
inline constexpr std::array<int, 2> ShotWipeLeftX = {312, 3};
inline constexpr std::array<int, 2> ShotWipeRightX = {318, 7};
inline constexpr int ShotWipeHalfHeight = 2;
// The window in which the other player's shot hits this shooter; every bound
// is strict: left < x < right and height - above < y < height + below.
inline constexpr std::array<int, 2> HitWindowLeftX = {30, 286};
inline constexpr std::array<int, 2> HitWindowRightX = {36, 293};
inline constexpr int HitWindowAbove = 6;
inline constexpr int HitWindowBelow = 8;
inline constexpr std::array<int, 2> ActionSquaresX = {20, 280};  // first square; the second is 6 further
inline constexpr int ActionSquaresTop = 170;
inline constexpr int ActionSquaresBottom = 175;
inline constexpr std::array<int, 2> ActionLabelColumn = {1, 33};
inline constexpr int ActionLabelRow = 22;

inline constexpr int ArenaLeft = 5;
inline constexpr int ArenaTop = 5;
inline constexpr int ArenaRight = 315;
inline constexpr int ArenaBottom = 160;
inline constexpr int ArenaFrameColour = 15;

inline constexpr float BounceHeight = 150;   // height >= 150: turn upwards
inline constexpr float TurnHeight = 19;      // height <= 19: turn downwards at the top
inline constexpr float RestartHeight = 20;   // height after the turn at the top
inline constexpr float FullActions = 2;      // actions after the turn at the top
inline constexpr float StartActions = 2;
inline constexpr float StartSpeed = 2;
inline constexpr float SlowestSpeed = 1;
inline constexpr float FastestSpeed = 3;
inline constexpr float StartHeightBase = 25;   // start height: 25 + a whole random number 0..94
inline constexpr int StartHeightChoices = 95;
inline constexpr float RequestLock = -1000;

inline constexpr int BurstSteps = 80;
inline constexpr int BurstToneFrequency = 40;
inline constexpr float BurstToneTicks = 0.1f;
inline constexpr int BurstSpeckRadius = 1;
inline constexpr int BurstSpeckColour = 4;  // a chance of 1 in 3; colour 0 otherwise
inline constexpr int BurstSpeckColourChance = 3;
// Centres of the specks: x from..to, y from height - above to height + below.
inline constexpr std::array<int, 2> BurstSpeckLeftX = {20, 290};
inline constexpr std::array<int, 2> BurstSpeckRightX = {36, 306};
inline constexpr std::array<int, 2> BurstSpeckAbove = {5, 6};
inline constexpr std::array<int, 2> BurstSpeckBelow = {6, 5};

}  // namespace shootz

#include "common/snapshot.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "flow/calibration.h"
#include "flow/driver.h"
#include "play/counters.h"
#include "play/records.h"
#include "presentation/pacing.h"
#include "presentation/random.h"
#include "presentation/screen.h"
#include "presentation/sound.h"

namespace shootz::tools {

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

[[noreturn]] void cannotWrite(const std::string& path, int error) {
    throw std::runtime_error("cannot write " + path + ": " + (error ? std::strerror(error) : "the write failed"));
}

// Opens `path` for writing, or throws naming the file and the reason.
std::FILE* openForWriting(const std::string& path) {
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) cannotWrite(path, errno);
    return file;
}

// Closes a file written whole; a full disk may show only here. errno was
// cleared before the writing.
void closeWritten(std::FILE* file, const std::string& path, bool written) {
    int error = written && !std::ferror(file) ? 0 : (errno ? errno : EIO);
    errno = 0;
    if (std::fclose(file) != 0 && !error) error = errno ? errno : EIO;
    if (error) cannotWrite(path, error);
}

void writeFile(const std::string& path, const std::string& contents) {
    std::FILE* file = openForWriting(path);
    errno = 0;
    bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    closeWritten(file, path, written);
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

std::vector<std::uint8_t> screenRgb() {
    const std::vector<std::uint8_t>& pixels = screenPixels();
    std::vector<std::uint8_t> rgb;
    rgb.reserve(pixels.size() * 3);
    for (std::uint8_t index : pixels) {
        const PaletteEntry& p = DefaultPalette[index];
        rgb.push_back(eightBitLevel(p.red));
        rgb.push_back(eightBitLevel(p.green));
        rgb.push_back(eightBitLevel(p.blue));
    }
    return rgb;
}

void writeScreenPng(const std::string& path) {
    const ModeGeometry& g = currentGeometry();
    if (screenPixels().empty()) throw std::runtime_error("no screen mode is set: nothing to snap");
    std::vector<std::uint8_t> rgb = screenRgb();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(g.width);
    image.height = static_cast<png_uint_32>(g.height);
    image.format = PNG_FORMAT_RGB;
    std::FILE* file = openForWriting(path);
    errno = 0;
    bool written = png_image_write_to_stdio(&image, file, 0, rgb.data(), 0, nullptr) != 0;
    closeWritten(file, path, written);
}

std::vector<std::uint8_t> readPngRgb(const std::string& path, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        throw std::runtime_error("cannot read " + path + ": " + image.message);
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        throw std::runtime_error("cannot read " + path + ": " + image.message);
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return rgb;
}

nlohmann::json screenStateJson() {
    const ScreenState& s = screenState();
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
    nlohmann::json shooters = nlohmann::json::array();
    for (const Shooter& s : round.shooters) shooters.push_back(shooterJson(s));
    const RoundState& r = round;
    return {
        {"screen", screenName(currentScreen())},
        {"virtualMs", static_cast<double>(modelNanoseconds()) / 1e6},
        {"calibrationCount", calibrationCount},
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
          {"dodgeWaitShot1", r.dodgeWaitShot1},
          {"dodgeWaitShot2", r.dodgeWaitShot2},
          {"fireWait", r.fireWait},
          {"dodgeRoll", r.dodgeRoll},
          {"fireRoll", r.fireRoll},
          {"p1ShotAlert", r.p1ShotAlert},
          {"idleMoveOdds", r.idleMoveOdds},
          {"idleMoveRoll", r.idleMoveRoll},
          {"moveChoice", r.moveChoice},
          {"idleFireRoll", r.idleFireRoll},
          {"reactRoll", r.reactRoll},
          {"driftX", r.driftX},
          {"driftY", r.driftY},
          {"scatterX1", r.scatterX1},
          {"scatterY1", r.scatterY1},
          {"scatterX2", r.scatterX2},
          {"scatterY2", r.scatterY2},
          {"scatterRoll", r.scatterRoll},
          {"waveColour", r.waveColour},
          {"sunRadius", r.sunRadius},
          {"driftRoll", r.driftRoll},
          {"sparkColour", r.sparkColour},
          {"burstX", r.burstX},
          {"burstY", r.burstY},
          {"burstColour", r.burstColour},
          {"burstRoll", r.burstRoll},
          {"effectStep", r.effectStep}}},
        {"screenState", screenStateJson()},
        {"counters",
         {{"mainLoopPasses", playCounters.mainLoopPasses},
          {"movementSteps", playCounters.movementSteps},
          {"menuPasses", playCounters.menuPasses}}},
        {"random", {{"state", randomState()}}},
    };
}

void makeOutputDirectory(const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) throw std::runtime_error("cannot make the output directory " + dir + ": " + error.message());
}

void writeJson(const std::string& path, const nlohmann::json& value) { writeFile(path, value.dump(2) + "\n"); }

void writeSoundCsv(const std::string& path) {
    std::ostringstream out;
    out << "startTick,frequency,ticks,isNote\n";
    for (const SoundLogEntry& e : soundLog())
        out << e.startTick << "," << e.frequency << "," << e.ticks << "," << (e.isNote ? 1 : 0) << "\n";
    writeFile(path, out.str());
}

}  // namespace shootz::tools

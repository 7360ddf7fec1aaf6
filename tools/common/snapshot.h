#pragma once
// What the runners write: the screen as a PNG, the state as JSON, the sound log as CSV.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "state/state_json.h"

namespace shootz::tools {

// The screen at native size as RGB, each 6-bit level as round(level * 255 / 63).
std::vector<std::uint8_t> screenRgb();

// The writers below write whole files or none (whole_file.h) and throw
// std::runtime_error "cannot write PATH: REASON".

// Writes the screen to `path` as a PNG (std::runtime_error too when no
// screen mode is set).
void writeScreenPng(const std::string& path);

// Writes the picture the window shows while the player's pause holds the
// game: the screen dimmed, "PAUSED" over it (the screen is left as it is).
void writePausedPng(const std::string& path);

// Reads a PNG as RGB (for comparing with golden images); throws on failure.
std::vector<std::uint8_t> readPngRgb(const std::string& path, int& width, int& height);

// Creates `dir` and its parents when missing; throws std::runtime_error when it cannot.
void makeOutputDirectory(const std::string& dir);

void writeJson(const std::string& path, const nlohmann::json& value);
void writeSoundCsv(const std::string& path);

}  // namespace shootz::tools

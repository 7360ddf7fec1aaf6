// Turtle strings, the game's sprites and the stage scenery for the runner:
//
//   setVariable NAME VALUE          a variable for the value references of drawTurtle
//   drawTurtle "TEXT" [NAME|N ...]  the n-th "=" of TEXT takes the n-th argument after it
//   drawSprite NAME X Y             a point at (X, Y), then the named fixed string
//   drawSpinSprite X Y STEP         the tournament win's scaled, turned sprite
//   setScenery FIELD VALUE          stageBackground or a stage-animation field
//   drawScenery [STAGE]             one scenery step, of STAGE if given
#include <map>
#include <string>
#include <vector>

#include "ops/operation_registry.h"
#include "play/records.h"
#include "play/scenery.h"
#include "play/sprites.h"
#include "presentation/turtle.h"

namespace shootz::tools {

namespace {

std::map<std::string, double>& variables() {
    static std::map<std::string, double> values;
    return values;
}

const std::map<std::string, std::string_view>& namedStrings() {
    static const std::map<std::string, std::string_view> strings = {
        {"ShooterSpriteLeft", ShooterSpriteLeft},
        {"ShooterSpriteRight", ShooterSpriteRight},
        {"OpponentSpriteRank5", OpponentSpriteRank5},
        {"OpponentSpriteRank4", OpponentSpriteRank4},
        {"OpponentSpriteRank3", OpponentSpriteRank3},
        {"OpponentSpriteRank1", OpponentSpriteRank1},
        {"ShadowSprite", ShadowSprite},
        {"ShotSpriteLeft", ShotSpriteLeft},
        {"ShotSpriteRight", ShotSpriteRight},
        {"TrampolineSprite", TrampolineSprite},
        {"HouseSprite", HouseSprite},
        {"UpFanSprite", UpFanSprite},
        {"DownFanSprite", DownFanSprite},
        {"SpinSprite", SpinSprite},
        {"HillsLine", HillsLine},
        {"RidgeLine", RidgeLine},
    };
    return strings;
}

float* sceneryField(const std::string& name) {
    static const std::map<std::string, float SceneryState::*> fields = {
        {"driftX", &SceneryState::driftX},         {"driftY", &SceneryState::driftY},
        {"driftRoll", &SceneryState::driftRoll},   {"sunRadius", &SceneryState::sunRadius},
        {"scatterX1", &SceneryState::scatterX1},   {"scatterY1", &SceneryState::scatterY1},
        {"scatterX2", &SceneryState::scatterX2},   {"scatterY2", &SceneryState::scatterY2},
        {"scatterRoll", &SceneryState::scatterRoll}, {"waveColour", &SceneryState::waveColour},
        {"sparkColour", &SceneryState::sparkColour},
    };
    if (name == "stageBackground") return &match.stageBackground;
    auto found = fields.find(name);
    return found == fields.end() ? nullptr : &(scenery.*(found->second));
}

// A reference argument: a number as written, or a variable set before. A
// word that starts as a number does is read as one (and refused when it is
// not an ordinary decimal).
double referenceValue(const ScriptLine& line, std::size_t index) {
    const std::string word = wordArgument(line, index);
    if (word.find_first_of("0123456789+-.") == 0) return numberArgument(line, index);
    auto found = variables().find(word);
    if (found == variables().end()) throw ScriptError{line.number, "no variable " + quotedWord(word)};
    return found->second;
}

const Registration registrations[] = {
    {"setVariable",
     [](const ScriptLine& l) {
         expectArguments(l, 2);
         variables()[wordArgument(l, 0)] = numberArgument(l, 1);
     }},
    {"drawTurtle",
     [](const ScriptLine& l) {
         if (l.arguments.empty()) throw ScriptError{l.number, "drawTurtle takes a string and its references"};
         std::vector<double> references;
         for (std::size_t i = 1; i < l.arguments.size(); ++i) references.push_back(referenceValue(l, i));
         drawTurtle(textArgument(l, 0), references);
     }},
    {"drawSprite",
     [](const ScriptLine& l) {
         expectArguments(l, 3);
         auto found = namedStrings().find(wordArgument(l, 0));
         if (found == namedStrings().end()) throw ScriptError{l.number, "no sprite " + quotedWord(wordArgument(l, 0))};
         drawSprite(found->second, numberArgument(l, 1), numberArgument(l, 2));
     }},
    {"drawSpinSprite",
     [](const ScriptLine& l) {
         expectArguments(l, 3);
         drawSpinSprite(numberArgument(l, 0), numberArgument(l, 1), static_cast<float>(numberArgument(l, 2)));
     }},
    {"setScenery",
     [](const ScriptLine& l) {
         expectArguments(l, 2);
         float* field = sceneryField(wordArgument(l, 0));
         if (!field) throw ScriptError{l.number, "no scenery field " + quotedWord(wordArgument(l, 0))};
         *field = static_cast<float>(numberArgument(l, 1));
     }},
    {"drawScenery",
     [](const ScriptLine& l) {
         if (l.arguments.size() > 1) throw ScriptError{l.number, "drawScenery takes at most a stage"};
         if (l.arguments.size() == 1) match.stageBackground = static_cast<float>(numberArgument(l, 0));
         drawScenery();
     }},
};

}  // namespace

}  // namespace shootz::tools

// Music and tone operations for the runner; what they queue goes to sound.csv.
#include "ops/operation_registry.h"
#include "presentation/presentation.h"

namespace shootz::tools {

namespace {

const Registration registrations[] = {
    {"playMusic", [](const ScriptLine& l) { expectArguments(l, 1); playMusic(textArgument(l, 0)); }},
    {"playTone",
     [](const ScriptLine& l) { expectArguments(l, 2); playTone(numberArgument(l, 0), numberArgument(l, 1)); }},
};

}  // namespace

}  // namespace shootz::tools

/*
 * Keeps the handlers in one map from operation name to function, which Registration objects fill
 * and findOperation reads.
 */
#include "ops/operation_registry.h"

#include <map>

namespace shootz::tools {

namespace {
std::map<std::string, OperationHandler>& registry() {
    // Built on first call, so static Registrations in other files can add to it whatever order the
    // files are initialised in.
    static std::map<std::string, OperationHandler> operations;
    return operations;
}
}  // namespace

Registration::Registration(const std::string& name, OperationHandler handler) {
    // A name registered twice keeps the later handler.
    registry()[name] = std::move(handler);
}

const OperationHandler* findOperation(const std::string& name) {
    auto found = registry().find(name);
    return found == registry().end() ? nullptr : &found->second;
}

bool lineEndArgument(const ScriptLine& line, std::size_t index) {
    std::string word = wordArgument(line, index);
    if (word == "end") return true;
    if (word == "stay") return false;
    throw ScriptError{line.number, "a print ends with `end` or `stay`, not " + quotedWord(word)};
}

}  // namespace shootz::tools

#pragma once
// The operations the operations runner knows, by name. Each group of
// operations registers itself from its own file with a static Registration.
#include <functional>
#include <string>

#include "common/script.h"

namespace shootz::tools {

using OperationHandler = std::function<void(const ScriptLine& line)>;

struct Registration {
    Registration(const std::string& name, OperationHandler handler);
};

// Null when no operation has that name.
const OperationHandler* findOperation(const std::string& name);

// Helpers for the handlers' arguments.
bool lineEndArgument(const ScriptLine& line, std::size_t index);  // `end` or `stay`

}  // namespace shootz::tools

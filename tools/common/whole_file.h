#pragma once
// The runners write their files whole or not at all, as the game does.
#include "presentation/host/whole_file.h"

namespace shootz::tools {

using shootz::temporaryPathFor;
using shootz::writeWholeFile;

}  // namespace shootz::tools

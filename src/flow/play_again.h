#pragma once
#include "flow/screen_id.h"

namespace shootz {

// "Play Again? y/n": "y" to the title, "n" to the credits; anything else
// asks again at the same place.
Screen askPlayAgain();

}  // namespace shootz

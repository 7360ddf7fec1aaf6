#pragma once
// The end of a round: the burst of low tones and red and black specks on the
// shooter that was hit, the round counted and given to the other player.
#include "flow/screen_id.h"

namespace shootz {

// `victim` is PlayerOne or PlayerTwo. Leads to the round start.
Screen playerHit(int victim);

}  // namespace shootz

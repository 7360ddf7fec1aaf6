/*
 * Keeps the connected pads in one list, in order of arrival, each with its player or -1.
 * Connecting and disconnecting both change the list first, then let fillPlaces give a free place
 * to the earliest waiting pad.
 */
#include "presentation/host/pad_players.h"

#include <algorithm>

namespace shootz {

int PadPlayers::connect(int id) {
    if (std::any_of(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; })) return -1;
    pads_.push_back({id, -1});
    fillPlaces();
    return playerOf(id);
}

int PadPlayers::disconnect(int id) {
    auto gone = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    if (gone == pads_.end()) return -1;
    pads_.erase(gone);
    return fillPlaces();
}

int PadPlayers::fillPlaces() {
    // A pad waits only while both places are taken, so one call fills at most one place.
    int given = -1;
    for (int player = 0; player < 2; ++player) {
        if (padOf(player) >= 0) continue;
        auto waiting = std::find_if(pads_.begin(), pads_.end(), [](const Pad& p) { return p.player < 0; });
        if (waiting == pads_.end()) break;
        waiting->player = player;
        given = player;
    }
    return given;
}

int PadPlayers::playerOf(int id) const {
    for (const Pad& pad : pads_)
        if (pad.id == id) return pad.player;
    return -1;
}

int PadPlayers::padOf(int player) const {
    for (const Pad& pad : pads_)
        if (pad.player == player) return pad.id;
    return -1;
}

}  // namespace shootz

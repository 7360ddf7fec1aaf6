#pragma once
// Which game pad plays which player, the same in the window and the
// browser: the first pad connected plays player 1, the second player 2. A pad
// that arrives takes the lowest free player's place; when a player's pad
// leaves, the other player keeps theirs, and the place goes to the next pad
// connected (or to a third pad already waiting, the earliest first).
#include <vector>

namespace shootz {

class PadPlayers {
public:
    // A pad arrived (`id`: the host's name for it). Returns the player it
    // plays now, or -1 while both places are taken (or it was known).
    int connect(int id);
    // A pad left. Returns the player that a waiting pad now plays in its
    // place, or -1.
    int disconnect(int id);

    // The player a pad plays, or -1.
    int playerOf(int id) const;
    // The pad that plays a player, or -1.
    int padOf(int player) const;
    bool any() const { return !pads_.empty(); }

private:
    struct Pad {
        int id;
        int player;  // 0, 1, or -1 while both places are taken
    };
    int fillPlaces();  // the player given a pad, or -1

    std::vector<Pad> pads_;  // in order of connection
};

}  // namespace shootz

#pragma once
// A shooter's three fire actions. Each costs one of its actions; the up and
// down shots only push the shooter by recoil, the bullet flies across the
// arena. None of them checks `actions`: the request lock keeps the players
// from firing without, and the computer opponent checks for itself.

namespace shootz {

inline constexpr int UpShotToneHz = 50;
inline constexpr float UpShotToneTicks = 0.5f;  // also the down shot's
inline constexpr int BulletToneHz = 40;
inline constexpr float BulletToneTicks = 1;
inline constexpr float PlayerOneShotAlert = 10;  // what the computer opponent waits for

// `player` is PlayerOne or PlayerTwo (records.h).
void fireUp(int player);
void fireDown(int player);
void fireBullet(int player);

}  // namespace shootz

/*
 * Carries out a shot for either player, asked for by a key or by the computer opponent. Up and
 * down shots share one routine that changes the shooter's speed, while a bullet takes one of two
 * slots that the main loop then draws and retires.
 */
#include "play/firing.h"

#include "play/records.h"
#include "play/sprites.h"
#include "presentation/sound.h"

namespace shootz {

namespace {

// Recoil: a shot against the direction of travel speeds the shooter up, one
// with it slows the shooter down; the speed stays within 1..3.
void recoil(Shooter& s, Direction speedsUpWhen) {
    // While the direction is unset, the speed is only held in range. A speeding shot at 3 gives 4,
    // cut back to 3, and still costs its action.
    if (s.direction == speedsUpWhen)
        s.speed += 1;
    else if (s.direction != Direction::Unset)
        s.speed -= 1;
    if (s.speed >= FastestSpeed) s.speed = FastestSpeed;
    if (s.speed < SlowestSpeed) s.speed = SlowestSpeed;
}

void fireVertical(int player, int markerOffsetY, std::string_view marker, Direction speedsUpWhen) {
    Shooter& s = round.shooters[player];
    // Cleared at once, or the next pass would serve the same key press again.
    s.verticalRequest = 0;
    if (settings.soundMuted == 0) playTone(UpShotToneHz, UpShotToneTicks);
    drawSprite(marker, RecoilSpriteOriginX[player], s.height + static_cast<float>(markerOffsetY));
    s.actions -= 1;
    recoil(s, speedsUpWhen);
}

}  // namespace

void fireUp(int player) { fireVertical(player, -RecoilSpriteOffsetY, UpFanSprite, Direction::Down); }

void fireDown(int player) { fireVertical(player, +RecoilSpriteOffsetY, DownFanSprite, Direction::Up); }

void fireBullet(int player) {
    Shooter& s = round.shooters[player];
    s.fireRequest = 0;
    Shot& first = s.shots[0];
    Shot& second = s.shots[1];
    // With both slots in flight the request is used up, but no action is spent.
    if (first.state == ShotState::InFlight && second.state == ShotState::InFlight) return;
    if (settings.soundMuted == 0) playTone(BulletToneHz, BulletToneTicks);
    s.actions -= 1;
    Shot* slot = nullptr;
    if (first.state == ShotState::Free)
        slot = &first;
    else if (second.state == ShotState::Free && first.state == ShotState::InFlight)
        slot = &second;
    if (slot) {
        slot->state = ShotState::InFlight;
        slot->y = s.height;
        slot->x = static_cast<float>(ShotStartX[player]);
    }
    // In a tournament the next computerStepDecisions clears this and may change speed in reply.
    if (player == PlayerOne) opponent.p1ShotAlert = PlayerOneShotAlert;
}

}  // namespace shootz

#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The names of the sound clips that the game plays through `AudioManager`, in one place: every
// name a caller passes needs a clip of exactly that name (case and blanks matter).
struct SoundClips final {
    SoundClips() = delete;

    // Music tracks, played on the music source by `AudioManager::Play`.
    static constexpr std::array<std::string_view, 6> kMusics{
        "Running",            // the crowd runs (looping)
        "BattleCrowd",        // the conquest victory dance
        "BeforeTheFight",     // before a castle or conquest battle (once)
        "FillProgress",       // the bonus-gift progress bar (once)
        "FinishWinApplause",  // the castle is stormed (once)
        "FireworksApplause",  // the winning scene (looping)
    };

    // Effects, played once on the effect source by `AudioManager::PlayOneShot`.
    static constexpr std::array<std::string_view, 39> kSoundsFX{
        // Track and crowd.
        "Boost",
        "ButtonTrigger",
        "ConnectAllies",
        "Death",
        "Explosion",
        "Jump",
        // Pickups, rewards and shops.
        "CoinUP",
        "KeyUP",
        "SurpriseBoxUP",
        "OpenChest",
        "Star Collect",
        "SkinSelect",
        "UnlockSkin",
        "Upgrade",
        // Weapons.
        "PistolSound1",
        "PistolSound2",
        "PistolSound3",
        "RifleBurst",
        "RifleBurst1",
        "RifleShot",
        "UziSound",
        "LaserSound",
        "ShotGunSound",
        "FlameSound",
        "SniperShoot",
        "MachineGunSound",
        "MissileLaunch",
        "RocketExplosion",
        // Battle endings and bonus levels.
        "ExplosionWood",
        "winning",
        "LoseWithLaugh",
        "Explosion1",
        "CoinDrop",
        "WinningBonus",
        "ExplosionBarrier",
        "LoseBonus",
        // Player base.
        "BuildSound",
        "SoliderGoGo1",
        "SoliderGoGo2",
    };
};

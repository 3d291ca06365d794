#pragma once
// What the services need of the player record, which sits above them: the level reached.
// Registered by boot.
struct PlayerProgress {
    virtual ~PlayerProgress() = default;
    // The next unsolved normal level, from 1.
    virtual int GetLevel() const = 0;
};

#pragma once
// The online challenge levels the success dialog asks about (LevelMan.HasNextChallenge). Online
// sits below the screens: once the online level list exists the dialog calls it directly.
class ChallengeLevels {
public:
    virtual ~ChallengeLevels() = default;
    virtual bool HasNextChallenge() = 0;                                         // unset: false
};

#pragma once
// Throttles a sound that would otherwise start many times a second:
//
//   AudioHelper::Instance()->PlayAudio("clean", 0.3f);   // at most once every 0.3 s
#include "engine/core/SceneSingleton.h"

#include <map>
#include <string>

class AudioHelper : public SceneSingleton<AudioHelper> {
public:
    std::map<std::string, float> lastPlayTimeMap;   // key → elpasedTime of its last start
    std::map<std::string, float> maxIntervalMap;    // key → the interval it was first given
    float elpasedTime = 0;                          // seconds since this helper was made

    void PlayAudio(const std::string& key, float maxInterval);

protected:
    void Update() override;
    // Its clock only spaces sounds that frames ask for: it needs no frames of its own.
    double SecondsUntilDue() const override { return kNotDue; }
};

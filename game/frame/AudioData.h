#pragma once
// The sound a sound node plays: "Sounds/" + key.
#include "engine/core/Component.h"

#include <string>

class TypeInfo;

class AudioData : public Component {
public:
    static void Reflect(TypeInfo& t);
    std::string name;
};

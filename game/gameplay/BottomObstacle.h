#pragma once
// Marks an obstacle of a level's bottom row by its group (set in the template).
#include "engine/core/Component.h"
#include "engine/resources/Reflection.h"

class BottomObstacle : public Component {
public:
    static void Reflect(TypeInfo& t) { t.Field("group", &BottomObstacle::group); }

    int group = 0;
};

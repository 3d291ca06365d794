#include "game/frame/FrameTypes.h"

#include "engine/resources/Reflection.h"

void RegisterFrameTypes() {
}

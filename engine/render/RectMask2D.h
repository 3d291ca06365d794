#pragma once
// Clips the UI below this node to its rectangle (never draws anything itself).
#include "engine/core/Component.h"

class RectMask2D : public Component {};

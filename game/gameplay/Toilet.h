#pragma once
// Marks a toilet target; the washing of its animal is the Bathtub on the same node.
#include "engine/core/Component.h"

class Toilet : public Component {};

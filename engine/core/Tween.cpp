#include "engine/core/Tween.h"

void TweenManager::Tick(float, float) {}
bool TweenManager::HasActiveTweens() { return false; }
void TweenManager::KillAll() {}

#pragma once
// Registers the component types of game/gameplay/ for view files (one line per component).
void RegisterGameplayTypes();

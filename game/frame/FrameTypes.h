#pragma once
// Registers the component types of game/frame/ for view files (one line per component).
void RegisterFrameTypes();

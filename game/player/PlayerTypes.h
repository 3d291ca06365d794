#pragma once
// Registers the component types of game/player/ for view files (one line per component).
void RegisterPlayerTypes();

#pragma once
// Registers the component types of game/config/ for view files (one line per component).
void RegisterConfigTypes();

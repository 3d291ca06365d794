#pragma once
// Registers the component types of game/economy/ for view files (one line per component).
void RegisterEconomyTypes();

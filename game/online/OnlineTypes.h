#pragma once
// Registers the component types of game/online/ for view files (one line per component).
void RegisterOnlineTypes();

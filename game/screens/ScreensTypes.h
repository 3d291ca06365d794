#pragma once
// Registers the component types of game/screens/ for view files (one line per component).
void RegisterScreensTypes();

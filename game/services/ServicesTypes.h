#pragma once
// Registers the component types of game/services/ for view files (one line per component).
void RegisterServicesTypes();

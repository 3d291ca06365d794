#pragma once
// Every component type of the game, registered for view and scene files.
void RegisterGameTypes();

#include "engine/input/InputTypes.h"

// Input has no components of its own: the event system is run by the input system, and the UI
// widgets it talks to are registered by RegisterRenderTypes().
void RegisterInputTypes() {}

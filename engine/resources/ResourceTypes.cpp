/*
 * Registers no component types: a call adds nothing to the Reflection table.
 */
#include "engine/resources/ResourceTypes.h"

void RegisterResourceTypes() {}

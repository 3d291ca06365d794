#include "game/services/ServicesTypes.h"

#include "engine/resources/Reflection.h"

void RegisterServicesTypes() {
}

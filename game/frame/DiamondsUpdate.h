#pragma once
// Payload of "UpdateDiamonds": the balance after the change and the amount just added
// (negative for a spend), so a counter can animate from diamonds - delta to diamonds.
#include "game/frame/ITTEventData.h"

class DiamondsUpdate : public ITTEventData {
public:
    DiamondsUpdate() = default;
    DiamondsUpdate(int diamondsAfter, int added) : diamonds(diamondsAfter), delta(added) {}

    int diamonds = 0;
    int delta = 0;
};

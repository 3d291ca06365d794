/*
 * Draws random amounts from chance tables and reads the share address from the settings.
 */
#include "game/config/Constant.h"

#include "engine/platform/Settings.h"

#include <algorithm>
#include <random>

std::string Constant::ShareUrl() { return Settings::Get("share_page_url"); }

Constant::RandomRange Constant::DefaultRandom() {
    return [](int lowest, int highest) {
        // Static, so it is seeded once and shared by all copies.
        static std::mt19937 generator{std::random_device{}()};
        return std::uniform_int_distribution<int>(lowest, highest)(generator);
    };
}

int Constant::DrawFromOdds(std::span<const OddsRow> table, const RandomRange& random) {
    if (table.empty()) return 0;
    const RandomRange& draw = random ? random : DefaultRandom();
    const OddsRow* picked = &table.front();
    const int r = draw(0, 99);
    int sum = 0;
    for (const OddsRow& row : table) {
        // With chances 10, 40, 35, 15, r = 10 fails 10 < 10 and picks the second band.
        sum += row[2];
        if (r < sum) {
            picked = &row;
            break;
        }
    }
    // uniform_int_distribution requires ordered bounds.
    const auto [lowest, highest] = std::minmax((*picked)[0], (*picked)[1]);
    return draw(lowest, highest);
}

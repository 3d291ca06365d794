// Any text as each configuration table: read or refused, never a crash.
#include "game/config/ConfigTypes.h"
#include "game/config/ItemConfig.h"
#include "game/config/LevelConfig.h"
#include "game/config/SkinConfig.h"
#include "game/config/DailyBonusConfig.h"

#include <vector>

// The same input goes to all four readers whatever the earlier ones returned, since text refused
// as levels may still read as skins. Results are dropped because either outcome is acceptable, and
// fresh vectors keep runs independent.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<LevelConfig> levels;
    std::vector<SkinConfig> skins;
    std::vector<ItemConfig> items;
    std::vector<DailyBonusConfig> bonuses;
    FromJsonText(text, levels, nullptr);
    FromJsonText(text, skins, nullptr);
    FromJsonText(text, items, nullptr);
    FromJsonText(text, bonuses, nullptr);
    return 0;
}

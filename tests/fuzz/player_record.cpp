// Any stored text as the player record: read (field by field) or refused, never a crash, and what
// is read is written back as a record that reads the same.
#include "game/player/PlayerMan.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PlayerInfo read;
    if (!FromJsonText(text, read, nullptr)) return 0;
    PlayerInfo back;
    if (!FromJsonText(ToJsonText(read), back, nullptr) || ToJsonText(back) != ToJsonText(read)) std::abort();
    return 0;
}

#pragma once
// Writes a painted level into a resource folder in the form the game ships its levels: the level
// template "Mirelo/Prefabs/Levels/Level NN" and the level's entry (grid, bricks and solution lines)
// in "Mirelo/Config/LevelConfigs". Other entries of the table stay exactly as they stand. The
// level keeps its number when the table has it; a new level becomes the table's next one.
#include "game/config/LevelConfig.h"

#include <string>

class LevelExport {
public:
    struct Result {
        int id = 0;                // the number the level was written under
        std::string templateFile;  // the files written
        std::string tableFile;
    };
    // False with `error` when the table cannot be read or a file cannot be written; nothing is
    // changed then. The in-memory table takes the level too, so the game plays it at once.
    static bool Write(const LevelConfig& level, const std::string& resourceDir, Result& result, std::string& error);
};

#pragma once
// The game scene's steps. The numbers are stored and compared, so they stay as they are.
enum GameStep : int {
    GameStep_End = 12,       // the level failed
    GameStep_Win = 13,       // the level was won
    GameStep_Editor = 15,    // the level editor paints
    GameStep_Draw = 17,      // the player draws lines
    GameStep_CheckWin = 18,  // the water runs
};

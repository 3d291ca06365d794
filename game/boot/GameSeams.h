#pragma once
// Registers the implementation of every seam a lower folder calls through (see engine/core/Seam.h).
void RegisterGameSeams();

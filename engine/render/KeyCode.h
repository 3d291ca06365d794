#pragma once
// The keys the game and the UI read.
enum class KeyCode { None, Escape, Back, F11, Return, Backspace, Delete, Left, Right, Home, End, Tab, Space };

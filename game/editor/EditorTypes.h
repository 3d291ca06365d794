#pragma once
// Registers the level editor's components with the prefab loader.
void RegisterEditorTypes();

/*
 * Binds the editor's component classes to the type names the prefab loader knows them by. It has
 * to run before a prefab that uses one of them is loaded.
 */
#include "game/editor/EditorTypes.h"

#include "engine/resources/Reflection.h"
#include "game/editor/EditorAddSub.h"
#include "game/editor/EditorBrick.h"
#include "game/editor/EditorElementView.h"
#include "game/editor/EditorPickBrick.h"
#include "game/editor/EditorRotation.h"
#include "game/editor/EditorScene.h"
#include "game/editor/EditorSelectBrick.h"
#include "game/editor/EditorSelectState.h"
#include "game/editor/EditorSize.h"
#include "game/editor/EditorState.h"
#include "game/editor/EditorTotalValue.h"

void RegisterEditorTypes() {
    // The name is a plain string, separate from the class: renaming the class in C++ does not
    // change it, and a new editor component needs its own line here.
    Reflection::Register<EditorScene>("EditorScene");
    Reflection::Register<EditorSize>("EditorSize");
    Reflection::Register<EditorPickBrick>("EditorPickBrick");
    Reflection::Register<EditorBrick>("EditorBrick");
    Reflection::Register<EditorSelectBrick>("EditorSelectBrick");
    Reflection::Register<EditorRotation>("EditorRotation");
    Reflection::Register<EditorElementView>("EditorElementView");
    Reflection::Register<EditorState>("EditorState");
    Reflection::Register<EditorSelectState>("EditorSelectState");
    Reflection::Register<EditorAddSub>("EditorAddSub");
    Reflection::Register<EditorTotalValue>("EditorTotalValue");
}

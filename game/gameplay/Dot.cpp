/*
 * Colours its image from the player's dark mode setting, once in Start and again on each
 * "UpdateDarkMode" event, until OnDestroy removes the listener.
 */
#include "game/gameplay/Dot.h"

#include "engine/render/Image.h"
#include "game/config/Constant.h"
#include "game/frame/TTEventDispatcher.h"
#include "game/player/PlayerMan.h"

void Dot::Start() {
    TTEventDispatcher::Instance()->AddEventListener("UpdateDarkMode", this, &Dot::OnUpdateDarkMode);
    UpdateColor();
}

void Dot::OnDestroy() {
    // Checked first so that Instance() is not called when there is no dispatcher.
    if (TTEventDispatcher::HasInstance())
        TTEventDispatcher::Instance()->RemoveEventListener("UpdateDarkMode", this, &Dot::OnUpdateDarkMode);
}

void Dot::UpdateColor() {
    if (Image* image = GetComponent<Image>())
        image->color = PlayerMan::Instance()->player.darkMode ? Constant::DarkDotColor : Constant::DotColor;
}

/*
 * Enters the economy's component classes in the reflection registry, each under a text name equal
 * to its class name. Nothing is entered until RegisterEconomyTypes is called. Registering needs
 * the full class, hence one include per component; a new component needs both its include and its
 * line in the function.
 */
#include "game/economy/EconomyTypes.h"

#include "engine/resources/Reflection.h"
#include "game/economy/BoxComponent.h"
#include "game/economy/BoxItemComponent.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/DiamondsComponent.h"
#include "game/economy/EconomyShowcase.h"
#include "game/economy/GameDiamond.h"
#include "game/economy/GetItemComponent.h"
#include "game/economy/LuckySpinComponent.h"
#include "game/economy/MireloDailyBonusComponent.h"
#include "game/economy/MireloDailyBonusItemComponent.h"
#include "game/economy/MireloFreeSkinComponent.h"
#include "game/economy/MireloPurchaseSkinComponent.h"
#include "game/economy/MireloShopComponent.h"
#include "game/economy/MireloShopItemComponent.h"
#include "game/economy/MireloShopPageComponent.h"
#include "game/economy/MireloShopPropItemComponent.h"
#include "game/economy/MireloSkinComponent.h"
#include "game/economy/MireloSkinItemComponent.h"
#include "game/economy/MireloSkinPageComponent.h"
#include "game/economy/StoreMan.h"

// The names are plain strings that the compiler does not compare with the classes, so renaming a
// class leaves its registered name as it was until the string is changed too.
void RegisterEconomyTypes() {
    Reflection::Register<GetItemComponent>("GetItemComponent");
    Reflection::Register<LuckySpinComponent>("LuckySpinComponent");
    Reflection::Register<DiamondsComponent>("DiamondsComponent");
    // This class declares no Reflect and so offers no fields or handlers by name; the chest room
    // adds it from code and prepares it through Init.
    Reflection::Register<CoinsManager>("CoinsManager");
    // The room and its chests are separate entries because they sit in separate prefabs: the room
    // instantiates the chest prefab and then looks for a BoxItemComponent on it.
    Reflection::Register<BoxComponent>("BoxComponent");
    Reflection::Register<BoxItemComponent>("BoxItemComponent");
    Reflection::Register<GameDiamond>("GameDiamond");
    Reflection::Register<EconomyShowcase>("EconomyShowcase");
    Reflection::Register<MireloDailyBonusComponent>("MireloDailyBonusComponent");
    Reflection::Register<MireloDailyBonusItemComponent>("MireloDailyBonusItemComponent");
    Reflection::Register<MireloFreeSkinComponent>("MireloFreeSkinComponent");
    Reflection::Register<MireloPurchaseSkinComponent>("MireloPurchaseSkinComponent");
    Reflection::Register<MireloSkinComponent>("MireloSkinComponent");
    Reflection::Register<MireloSkinPageComponent>("MireloSkinPageComponent");
    Reflection::Register<MireloSkinItemComponent>("MireloSkinItemComponent");
    Reflection::Register<MireloShopComponent>("MireloShopComponent");
    Reflection::Register<MireloShopPageComponent>("MireloShopPageComponent");
    Reflection::Register<MireloShopItemComponent>("MireloShopItemComponent");
    Reflection::Register<MireloShopPropItemComponent>("MireloShopPropItemComponent");
    // The manager, so its hidden node carries its name (the advert placement).
    Reflection::Register<StoreMan>("StoreMan");
}

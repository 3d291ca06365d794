#pragma once
// The loading view shown while a server request runs (Utils::ShowLoading / HideLoading).
#include "game/frame/PopupDialog.h"

namespace Mirelo {

class LoadingComponent : public PopupDialog<LoadingComponent> {
public:
    static constexpr const char* kViewPath = "Prefabs/Loading";
    static constexpr bool kWithoutAnim = true;
};

}  // namespace Mirelo

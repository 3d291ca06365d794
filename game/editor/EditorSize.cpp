/*
 * Steps through the rows of Constant::BrickSize. The add and subtract handlers go through
 * ChangeSize, SetSize looks a row up by width, and both end in CheckSize, which turns sizeId into
 * width, height, label text and a refresh.
 */
#include "game/editor/EditorSize.h"

#include "engine/render/Text.h"
#include "engine/resources/Reflection.h"
#include "game/config/Constant.h"
#include "game/editor/EditorAddSub.h"
#include "game/screens/NoticeComponent.h"

#include <algorithm>

void EditorSize::Reflect(TypeInfo& t) {
    t.Field("lblSize", &EditorSize::lblSize)
        .Field("blockNum", &EditorSize::blockNum)
        .Handler("OnAddSize", &EditorSize::OnAddSize)
        .Handler("OnSubSize", &EditorSize::OnSubSize);
}

void EditorSize::SetSize(int w, int) {
    const auto& rows = Constant::BrickSize;
    auto it = std::find_if(rows.begin(), rows.end(), [w](const auto& row) { return row[0] == w; });
    sizeId = it == rows.end() ? 0 : static_cast<int>(it - rows.begin());
    CheckSize();
}

void EditorSize::CheckSize() {
    const int rows = static_cast<int>(Constant::BrickSize.size());
    // A step past either end stays on the end row, yet refreshAction still runs. The table needs
    // at least one row, as the upper bound is rows - 1.
    sizeId = std::clamp(sizeId, 0, rows - 1);
    width = Constant::BrickSize[sizeId][0];
    height = Constant::BrickSize[sizeId][1];
    if (Text* label = lblSize.Get()) label->text = std::to_string(width) + "x" + std::to_string(height);
    if (refreshAction) refreshAction();
}

void EditorSize::ChangeSize(int step) {
    const EditorAddSub* placed = blockNum.Get();
    if (!placed || placed->count <= 0) {
        sizeId += step;
        CheckSize();
        return;
    }
    // The answer comes after this method has returned, so the callback holds a Ref and does
    // nothing if the control is gone by then. "No" leaves sizeId as it was.
    Ref<EditorSize> self(this);
    NoticeComponent::CreateAndPopYesNo("修改将清空当前砖块，确认？", "Yes", "No",
                                       [self, step] {
                                           if (EditorSize* size = self.Get()) {
                                               size->sizeId += step;
                                               size->CheckSize();
                                           }
                                       },
                                       nullptr);
}

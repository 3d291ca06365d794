#pragma once
// The player's own levels ("MyLevelScene"): every level the player uploaded with its approval state,
// edit (the editor opens on it and uploads the change), delete (after a question), a new level (the
// editor, empty) and back to the challenge lobby.
#include "game/screens/OnlineLevelList.h"

class TypeInfo;

class MireloMyLevelScene : public OnlineLevelList {
public:
    static void Reflect(TypeInfo& t);

    void NewClicked();
    void BackClicked();
    void OnBackPressed() override { BackClicked(); }
    void EditLevel(int index);
    // Asks first; the card goes once the server has deleted the level.
    void DeleteLevel(int index);

protected:
    void Start() override;
    void Request() override;
    void FillCard(Node* card, const ServerLevelConfig& level, int index, int slot) override;
    std::string EmptyText() const override { return "You have not shared a level yet.\nMake one with New!"; }

private:
    void Delete(int levelId);
};

#pragma once
// What the challenge lobby and the player's own levels share: a page of level cards from the game
// server, turned by the arrows, the loading indicator while a request is in flight, and the notice
// with a retry for no network, a server error and an empty list (the page then says so too and
// keeps its own retry button).
#include "engine/render/Button.h"
#include "engine/render/Text.h"
#include "game/frame/BackHandler.h"
#include "game/online/HttpMan.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Prefab;
class TypeInfo;

class OnlineLevelList : public Component, public IBackHandler {
public:
    // The list's fields and handlers, for the screens' own reflection lists.
    static void ReflectList(TypeInfo& t);

    int COL_COUNT = 2;
    int ROW_COUNT = 2;
    Vec2 cardSpacing{344, 450};     // canvas units between card centres
    Ref<Node> ndLeftTop;            // moved down on notched screens
    Ref<Node> levelPage;            // the cards' parent
    std::shared_ptr<Prefab> cardPrefab;
    Ref<Button> leftButton;
    Ref<Button> rightButton;
    Ref<Text> lblStatus;            // "Loading...", or what went wrong
    Ref<Node> ndRetry;              // the page's retry button

    LevelList levels;               // what the page shows
    int currentPageIndex = 0;
    bool loading = false;           // a request is in flight
    std::vector<Ref<Node>> cards;   // made once, refilled for every page

    int PageSize() const { return std::max(1, COL_COUNT * ROW_COUNT); }
    int PageCount() const;
    // Asks again: the notice's and the page's retry.
    void Load();
    void ReloadPage(int page);
    void LeftClicked();
    void RightClicked();
    void RetryClicked();

protected:
    void Start() override;
    void OnDestroy() override;
    // Starts the screen's request; its answer comes back through OnAnswer.
    virtual void Request() = 0;
    // Puts one level on a card (`slot`: its place on the page, `index`: its place in `levels`).
    virtual void FillCard(Node* card, const ServerLevelConfig& level, int index, int slot) = 0;
    // The text of an empty list.
    virtual std::string EmptyText() const = 0;
    // The answer of Request: the list shown from `page` on (clamped), or the failure told.
    void OnAnswer(bool ok, const std::optional<LevelList>& list, int page = 0);
    // Tells what went wrong, on the page and in a notice whose first button asks again.
    void ShowProblem(const std::string& text);

private:
    void MakeCards();
    void SetStatus(const std::string& text, bool retry);
};


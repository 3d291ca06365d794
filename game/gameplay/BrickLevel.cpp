/*
 * Turns a painted grid of bricks into a level template the game can instantiate. WhyNotPlayable
 * gives the first reason to refuse a level; Template looks up each brick's piece and writes its
 * place, turn and flip as JSON. TemplateText lays that JSON out as file text, while BuildPrefab
 * wraps it in a Prefab and tries it out. Both go through Template, so a saved level and a played
 * one hold the same pieces.
 */
#include "game/gameplay/BrickLevel.h"

#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "game/config/ConfigMan.h"
#include "game/gameplay/Board.h"
#include "game/gameplay/MireloGameScene.h"
#include "game/gameplay/WormHelper.h"

#include <cmath>
#include <map>

namespace {
// Board numbers are written to a thousandth, as a level maker would.
double Round(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }
}  // namespace

// The half cell leads to the centre and the half board moves the origin to the middle: cell (0, 0)
// lands at (-3.5, -6.3) and cell (35, 63) at (3.5, 6.3). An offset of 0.5 cells adds 0.1; an
// offset list with fewer than two numbers is ignored.
Vec2 BrickLevel::BoardPosition(const BrickConfig& brick, const ElementDetailConfig& detail) {
    Vec2 p{(brick.x + 0.5f) * kCell - kBoardWidth / 2, (brick.y + 0.5f) * kCell - kBoardHeight / 2};
    if (detail.offset.size() >= 2) p = p + Vec2{detail.offset[0] * kCell, detail.offset[1] * kCell};
    return p;
}

// Only a rotation above zero counts as fixed; zero or less falls back to the brick's own step.
float BrickLevel::Rotation(const BrickConfig& brick, const ElementDetailConfig& detail) {
    return detail.rotation > 0 ? static_cast<float>(detail.rotation) : WormHelper::GetRotation(brick.r);
}

// A prefab that does not load, or whose tag is missing or not a string, also gives "", so callers
// treat it like an untagged piece.
std::string BrickLevel::PieceTag(const ElementDetailConfig& detail) {
    if (detail.prefab.empty()) return "";
    std::shared_ptr<Prefab> piece = Resources::LoadPrefab(kPiecePrefix + detail.prefab);
    if (!piece) return "";
    const Json& data = piece->Data();
    return data.contains("tag") && data["tag"].is_string() ? data["tag"].get<std::string>() : "";
}

std::string BrickLevel::WhyNotPlayable(const LevelConfig& level) {
    if (level.bricks.empty()) return "The level is empty: paint a tap and a target first.";
    // The painted pipes as the board model holds them: its taps and targets decide.
    Board board;
    for (const BrickConfig& brick : level.bricks) {
        const ElementDetailConfig* detail = ConfigMan::Instance()->GetElementDetailConfig(brick.id);
        if (!detail || detail->prefab.empty())
            return "Cell " + std::to_string(brick.x) + "," + std::to_string(brick.y) + " holds an unknown piece " +
                   std::to_string(brick.id) + ".";
        const std::string tag = PieceTag(*detail);
        // Untagged pieces are accepted but stay off the board. The checks below look for ports,
        // not pipes, so a tap whose prefab has no ports still counts as no tap.
        if (tag == "Start" || tag == "Finish" || tag == "Pipe")
            board.AddPipe(tag == "Start" ? Board::Kind::Tap : tag == "Finish" ? Board::Kind::Target : Board::Kind::Pipe,
                          static_cast<int>(PortPositions(*detail).size()));
    }
    if (board.PortsOfKind(Board::Kind::Tap).empty()) return "The level has no tap: paint one, the water comes from there.";
    if (board.PortsOfKind(Board::Kind::Target).empty())
        return "The level has no target: paint a bathtub, a toilet or a house.";
    return "";
}

std::vector<Vec2> BrickLevel::PortPositions(const ElementDetailConfig& detail) {
    std::vector<Vec2> ports;
    std::shared_ptr<Prefab> piece = detail.prefab.empty() ? nullptr : Resources::LoadPrefab(kPiecePrefix + detail.prefab);
    if (!piece || !piece->Data().contains("children")) return ports;
    for (const Json& child : piece->Data()["children"]) {
        if (!child.is_object() || child.value("name", std::string()) != "Ports" || !child.contains("children")) continue;
        for (const Json& port : child["children"]) {
            const Json p = port.value("position", Json::array({0, 0}));
            // A position that is missing or is not a pair of numbers becomes (0, 0) instead of
            // being skipped, so the size of the result stays the number of ports.
            ports.push_back(p.is_array() && p.size() >= 2 && p[0].is_number() && p[1].is_number()
                                ? Vec2{p[0].get<float>(), p[1].get<float>()}
                                : Vec2{});
        }
    }
    return ports;
}

Json BrickLevel::Template(const LevelConfig& level) {
    Json children = Json::array();
    std::map<std::string, int> named;
    for (const BrickConfig& brick : level.bricks) {
        const ElementDetailConfig* detail = ConfigMan::Instance()->GetElementDetailConfig(brick.id);
        if (!detail || detail->prefab.empty()) continue;
        // Counted by prefab name, not by brick id, so two ids that share a prefab share one
        // numbering and the names stay apart.
        const int n = ++named[detail->prefab];
        const Vec2 p = BoardPosition(brick, *detail);
        Json piece = Json::object();
        piece["prefab"] = kPiecePrefix + detail->prefab;
        piece["name"] = n == 1 ? detail->prefab : detail->prefab + " " + std::to_string(n);
        // Round widens to double first; a float 0.1 written straight out would show digits such as
        // 0.10000000149.
        piece["position"] = Json::array({Round(p.x), Round(p.y)});
        // No turn and no flip are left out of the JSON, which keeps plain pieces short.
        if (float r = Rotation(brick, *detail); r != 0) piece["rotation"] = Round(r);
        if (detail->flip) piece["scale"] = Json::array({-1, 1});
        children.push_back(std::move(piece));
    }
    std::string name = MireloGameScene::LevelTemplatePath(level.id);
    // The name is what follows the last slash. With no slash, npos + 1 wraps to 0 and the whole
    // path is kept.
    name = name.substr(name.rfind('/') + 1);
    Json root = Json::object();
    root["name"] = name;
    root["components"] = Json::array({Json::object({{"type", "LevelComponent"}})});
    root["children"] = std::move(children);
    return root;
}

// dump() writes no spaces, so they are put in here: {"a":[1,2]} becomes {"a": [1, 2]}.
std::string BrickLevel::OneLine(const Json& value) {
    const std::string line = value.dump();
    std::string spaced;
    bool inString = false;
    for (size_t k = 0; k < line.size(); ++k) {
        const char c = line[k];
        if (c == '"' && (k == 0 || line[k - 1] != '\\')) inString = !inString;
        spaced += c;
        if (!inString && (c == ',' || c == ':')) spaced += ' ';
    }
    return spaced;
}

// Works in place through references, down into arrays and objects: 0.12345 becomes 0.123, while
// integers are not touched and keep their form without a fraction.
void BrickLevel::RoundNumbers(Json& value) {
    if (value.is_number_float()) {
        value = std::round(value.get<double>() * 1000.0) / 1000.0;
    } else if (value.is_structured()) {
        for (Json& child : value) RoundNumbers(child);
    }
}

std::string BrickLevel::TemplateText(const LevelConfig& level) {
    const Json root = Template(level);
    std::string text = "{\"name\": " + root["name"].dump() + ", \"components\": " + OneLine(root["components"]) +
                       ", \"children\": [";
    const Json& children = root["children"];
    // The separator goes before each piece, so no comma follows the last one; a level with no
    // pieces closes its list on the first line.
    for (size_t i = 0; i < children.size(); ++i) text += (i == 0 ? "\n  " : ",\n  ") + OneLine(children[i]);
    return text + "]}\n";
}

// `error` is filled only by the trial Instantiate. Bricks of unknown pieces are dropped by
// Template without a word, so WhyNotPlayable is the call that reports them.
std::shared_ptr<Prefab> BrickLevel::BuildPrefab(const LevelConfig& level, std::string* error) {
    auto prefab = std::make_shared<Prefab>(MireloGameScene::LevelTemplatePath(level.id),
                                           std::make_shared<const Json>(Template(level)));
    // Checked once, detached, like every template the store loads.
    if (!prefab->Instantiate(error)) return nullptr;
    return prefab;
}

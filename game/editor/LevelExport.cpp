#include "game/editor/LevelExport.h"

#include "game/config/ConfigMan.h"
#include "game/gameplay/BrickLevel.h"
#include "game/gameplay/GameMan.h"
#include "game/gameplay/MireloGameScene.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {
bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// Written beside the target and moved over it, so a failed write leaves the old file whole.
bool WriteFile(const std::string& path, const std::string& text, std::string& error) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!(out << text) || !out.flush()) {
            error = "cannot write " + path;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// The table's entries, each with its own text when the file holds one entry a line (as it ships),
// so that the entries not written stay byte for byte.
struct Entry {
    int id = 0;
    std::string text;
};
bool ReadTable(const std::string& text, std::vector<Entry>& entries, std::string& error) {
    Json all;
    if (!ParseJson(text, all, &error) || !all.is_array()) {
        if (error.empty()) error = "not a list of levels";
        return false;
    }
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const size_t start = line.find('{');
        if (start == std::string::npos) continue;
        std::string raw = line.substr(start);
        while (!raw.empty() && (raw.back() == ',' || raw.back() == ' ' || raw.back() == '\r')) raw.pop_back();
        Json entry;
        if (!ParseJson(raw, entry, nullptr) || !entry.is_object()) {
            entries.clear();
            break;
        }
        entries.push_back({entry.value("id", 0), raw});
    }
    if (entries.size() != all.size()) {
        // Another layout: every entry written again, one a line.
        entries.clear();
        for (const Json& entry : all) entries.push_back({entry.is_object() ? entry.value("id", 0) : 0, BrickLevel::OneLine(entry)});
    }
    return true;
}
}  // namespace

bool LevelExport::Write(const LevelConfig& level, const std::string& resourceDir, Result& result, std::string& error) {
    result = Result{};
    result.tableFile = resourceDir + "/" + AppConstant::GamePrefix + ConfigMan::LEVEL_CONFIG + ".json";
    std::string text;
    if (!ReadFile(result.tableFile, text)) {
        error = "cannot read " + result.tableFile;
        return false;
    }
    std::vector<Entry> entries;
    if (!ReadTable(text, entries, error)) {
        error = result.tableFile + ": " + error;
        return false;
    }
    // Levels are found by their position in the table: a number past its end becomes the next one.
    LevelConfig written = level;
    const int count = static_cast<int>(entries.size());
    if (written.id < 1 || written.id > count) written.id = count + 1;
    Json entry = written;
    BrickLevel::RoundNumbers(entry);
    if (written.id <= count)
        entries[written.id - 1].text = BrickLevel::OneLine(entry);
    else
        entries.push_back({written.id, BrickLevel::OneLine(entry)});

    result.id = written.id;
    result.templateFile = resourceDir + "/" + MireloGameScene::LevelTemplatePath(written.id) + ".json";
    std::string table = "[\n";
    for (size_t i = 0; i < entries.size(); ++i) table += "  " + entries[i].text + (i + 1 < entries.size() ? ",\n" : "\n");
    table += "]\n";
    if (!WriteFile(result.templateFile, BrickLevel::TemplateText(written), error)) return false;
    if (!WriteFile(result.tableFile, table, error)) return false;
    ConfigMan::Instance()->SetLevelConfig(written, LevelListType_Normal, GameMan::Instance()->editorGroup);
    return true;
}

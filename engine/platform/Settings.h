#pragma once
// Deployment values (server addresses, secrets, support e-mail, package id...). Highest first:
//   1. the environment variable MIRELO_<KEY_IN_UPPER_SNAKE> (set, even to "", overrides),
//   2. settings.json in the data folder (the user's own values),
//   3. resources/settings.json (ships with empty or local values).
// Keys holding credentials contain "secret" or "token", so the log's redaction masks them; values are
// never logged here.
#include <string>

class Settings {
public:
    // False when the shipped file is missing or invalid (a broken installation; logged, naming the file).
    // A broken user file is logged and skipped. An empty dataDir skips the user file.
    static bool Load(const std::string& resourceDir, const std::string& dataDir);
    static std::string Get(const std::string& key, const std::string& defaultValue = "");
    // "serverSecret" and "server_secret" both give "MIRELO_SERVER_SECRET".
    static std::string EnvironmentName(const std::string& key);
};

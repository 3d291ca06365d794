#pragma once
// The identity of the current game and the build switches.
#include <string>

// Which game-server address record ServerConfigs serves.
enum ServerType : int {
    ServerType_Release = 0,
    ServerType_Debug = 1,
    ServerType_Local = 2,
    ServerType_LocalProd = 3,
};

class AppConstant {
public:
    // Set again, to the same values, when the game registry selects this game.
    static inline std::string GamePrefix = "Mirelo/";     // prefix of every resource path
    static inline std::string ScenePrefix = "Mirelo_";
    static inline std::string CurrentGameName = "Mirelo";
    // Address of the cross-promotion list: a deployment setting ("promotion_list_url").
    static std::string CrossUrl();
    static constexpr int DefaultAdsInterval = 40;  // seconds between two interstitials
    static constexpr int LongAdsInterval = 70;
    static inline const std::string MireloPlayerKey = "mirelo_player_key";
    static inline const std::string AppPlayerKey = "app_player_key";
    static inline const std::string DialogPoped = "DialogPoped";
    static inline const std::string DialogClosed = "DialogClosed";
    static constexpr bool IsUnion = false;
    static constexpr bool NoUnion = false;
    // Support address of the settings dialog: a deployment setting ("support_email").
    static std::string FeedBackEmail();
    static constexpr float LeftRightMoveOffset = 15;
    // Store identifier of the application: a deployment setting ("package_id").
    static std::string PackageName();
    // Build switches. Shipped as a release build; a developer build (or a test) flips them.
    static inline ::ServerType ServerType = ServerType_Release;
    // Free hint and step back, the debug panels behind the settings button: set by the build
    // (MIRELO_DEBUG_BUILD, off in a player's build); tests flip it.
    static bool IsDebug;
};

/*
 * Builds JSON request records, posts them to the game server and turns the replies into typed
 * callbacks. An operation fills a record and hands its text with a reply handler to Post, which
 * gets the address from GetUrl and sends through HttpManager. Login stores the token and secret
 * that later session requests share: SessionRecord puts the token in the body, and GetUrl mixes
 * the secret into the checksum. A log-in therefore has to succeed before the signed calls can
 * carry a session.
 */
#include "game/online/HttpMan.h"

#include "engine/platform/Log.h"
#include "game/config/ConfigMan.h"
#include "game/config/Constant.h"
#include "game/config/ItemType.h"
#include "game/frame/HttpManager.h"
#include "game/frame/Utils.h"
#include "game/online/HttpParams.h"
#include "game/player/PlayerMan.h"

namespace {

// (bool) and (bool, data): the outcome is "errno" == 0 of a reply that reads as the result record;
// its "data" is handed over even with a non-zero "errno".
template <class Result, class Callback>
auto DataHandler(const char* prefix, Callback callback) {
    // The handler keeps the bare prefix pointer until the reply comes, so callers must pass a
    // string literal or other text that lives that long.
    return [prefix, callback = std::move(callback)](bool success, const std::string& text) {
        // This logs the transport outcome only: a delivered reply with "errno" 3 logs True, yet
        // the callback gets false.
        Log::Info(std::string(prefix) + (success ? "True" : "False"));
        if (!callback) return;
        Result result;
        if (success && FromJsonText(text, result, nullptr)) {
            // Chosen at compile time from the callback's signature: a BoolCallback takes the
            // outcome alone, the others also take the data.
            if constexpr (std::is_invocable_v<Callback, bool>)
                callback(result.errno_ == 0);
            else
                callback(result.errno_ == 0, result.data);
        } else {
            // A failed transfer and an unreadable reply look the same to the caller.
            if constexpr (std::is_invocable_v<Callback, bool>)
                callback(false);
            else
                callback(false, std::nullopt);
        }
    };
}

// (bool, string): the server's "errmsg", or "network error!" without a usable reply.
auto MessageHandler(const char* prefix, HttpMan::TextCallback callback) {
    return [prefix, callback = std::move(callback)](bool success, const std::string& text) {
        Log::Info(std::string(prefix) + (success ? "True" : "False"));
        if (!callback) return;
        BaseResult result;
        // The server's message is passed on for success and refusal alike; the fixed text stands
        // in only when no record could be read.
        if (success && FromJsonText(text, result, nullptr))
            callback(result.errno_ == 0, result.errmsg);
        else
            callback(false, "network error!");
    };
}

auto LogOnly(const char* prefix) {
    // For calls without a callback: the outcome goes to the log and nowhere else.
    return [prefix](bool success, const std::string&) { Log::Info(std::string(prefix) + (success ? "True" : "False")); };
}

// The session calls that cannot succeed before a log-in answer (false, absent) at once and send
// nothing; true when it answered.
template <class Callback>
bool AnsweredWithoutSession(const std::string& token, const Callback& callback) {
    if (!token.empty()) return false;
    // The callback runs inside the caller's own call, before it returns, unlike one that waits for
    // a reply.
    if (callback) callback(false, std::nullopt);
    return true;
}

}  // namespace

std::string HttpMan::GetServerUrl() {
    const ServerHttpConfig& config = ConfigMan::Instance()->GetServerHttpConfig();
    // The colon is added only with a port: "8080" gives the address followed by ":8080", an empty
    // port leaves the address as it is.
    return config.port.empty() ? config.url : config.url + ":" + config.port;
}

std::string HttpMan::GetAppSecret() { return ConfigMan::Instance()->GetServerHttpConfig().secret; }

// Judged by the player record alone: an absent or empty playerName counts as not bound, whatever
// the session state.
bool HttpMan::IsBindFB() { return !PlayerMan::Instance()->player.playerName.value_or("").empty(); }

std::string HttpMan::AppendChecksum(const std::string& url, const std::string& signature) {
    return url + (url.find('?') == std::string::npos ? "?checksum=" : "&checksum=") + signature;
}

std::string HttpMan::GetUrl(ProtocolName name, bool isCheckSum, const std::string& paramsStr) const {
    const std::string url = GetServerUrl() + GetProtocol(name);
    if (!isCheckSum) return url;
    // paramsStr has to be the same text that is sent as the body; even a change of spacing would
    // give a different SHA-1.
    return AppendChecksum(url, Utils::GetSha1Signature(paramsStr + secret));
}

void HttpMan::Post(ProtocolName name, bool isCheckSum, const std::string& body,
                   std::function<void(bool, const std::string&)> handle) {
    // One body string serves both the checksum and the request, which keeps the two in step.
    HttpManager::Instance()->DoPost(GetUrl(name, isCheckSum, body), body, std::move(handle));
}

void HttpMan::Login(const std::string& facebookToken, BoolCallback callback) {
    LoginParam param;
    param.facebookToken = facebookToken;
    param.deviceId = Utils::GetDeviceId();
    param.platform = Utils::GetPlatform();
    // Log-in signs the device id with the configured app secret and carries the result in the
    // body, since the session secret comes only with the answer. That is also why Post is called
    // without a URL checksum.
    param.checksum = Utils::GetSha1Signature(param.deviceId + GetAppSecret());
    param.country = Utils::GetCountry();
    param.skinId = PlayerMan::Instance()->GetCurrentSkinId(ItemType_SKIN);
    // The handler may outlive this manager's node only in a torn-down test; it reaches the session
    // through Instance() at answer time.
    Post(ProtocolName_LOGIN, false, ToJsonText(param), [callback = std::move(callback)](bool success, const std::string& text) {
        Log::Info("login result:" + text);   // the logger masks the token and the secret
        LoginResult result;
        // The order matters: the record is parsed before its fields are read, and data is tested
        // before the block below dereferences it.
        bool ok = success && FromJsonText(text, result, nullptr) && result.errno_ == 0 && result.data;
        if (ok) {
            HttpMan* self = HttpMan::Instance();
            // Replaced only on success, so a failed log-in leaves an earlier token and secret in
            // place.
            self->token = result.data->token;
            self->secret = result.data->secret;
            PlayerMan::Instance()->UpdatePlayerId(result.data->playerId);
        }
        // Runs after the session is stored, so the callback can start a signed request straight
        // away.
        if (callback) callback(ok);
    });
}

template <class Record>
Record HttpMan::SessionRecord() const {
    // Fills just the token and version; the caller sets the rest. Record must have both fields,
    // and the token is empty before a log-in.
    Record record;
    record.token = token;
    record.v = Constant::ApiVersion;
    return record;
}

template <class Record>
Record HttpMan::LevelRecord(const std::string& content) const {
    // Builds on SessionRecord, so Record needs content and playerName besides the session fields.
    Record record = SessionRecord<Record>();
    record.content = content;
    record.playerName = PlayerMan::Instance()->GetPlayerName();
    return record;
}

void HttpMan::UploadLevel(const std::string& content, BoolCallback callback) {
    // The leading :: names the request record; inside the class the plain name would find this
    // method.
    const auto param = LevelRecord<::UploadLevel>(content);
    Post(ProtocolName_UPLOAD_LEVEL, true, ToJsonText(param), DataHandler<BaseResult>("upload level result:", std::move(callback)));
}

void HttpMan::EditLevel(const std::string& content, int id, BoolCallback callback) {
    auto param = LevelRecord<::EditLevel>(content);
    // The id of the level to change is what an edit adds to the fields LevelRecord fills.
    param.id = id;
    Post(ProtocolName_EDIT_LEVEL, true, ToJsonText(param), DataHandler<BaseResult>("edit level result:", std::move(callback)));
}

void HttpMan::FetchReviewLevels(LevelsCallback resultAction) {
    Post(ProtocolName_REVIEW_LEVELS, false, ToJsonText(TokenOnly{}),
         DataHandler<FetchLevelsResult>("fetch review level result:", std::move(resultAction)));
}

void HttpMan::FetchMyLevels(LevelsCallback resultAction) {
    // Signed and sent with the session token, unlike FetchReviewLevels, which posts a default
    // record without a checksum.
    Post(ProtocolName_FETCH_MY_LEVELS, true, ToJsonText(SessionRecord<TokenOnly>()),
         DataHandler<FetchLevelsResult>("fetch level result:", std::move(resultAction)));
}

void HttpMan::FetchLevels(LevelType type, int limit, LevelsCallback resultAction, const std::vector<int32_t>& alsoExclude) {
    FetchLevel param;
    param.limit = limit;
    param.type = type;
    // An absent played list counts as empty. Played {4, 7} with alsoExclude {9} sends {4, 7, 9};
    // duplicates are not removed.
    param.excludes = PlayerMan::Instance()->player.playedChallengeList.value_or(std::vector<int32_t>{});
    param.excludes.insert(param.excludes.end(), alsoExclude.begin(), alsoExclude.end());
    param.v = Constant::ApiVersion;
    Post(ProtocolName_FETCH_LEVELS, false, ToJsonText(param),
         DataHandler<FetchLevelsResult>("fetch level result:", std::move(resultAction)));
}

void HttpMan::FeedBackLevel(int levelId, bool like, BoolCallback resultAction) {
    // Values are matched to fields by position: this record starts with the like flag, while
    // ReviewLevel's starts with the level id.
    Post(ProtocolName_FEED_BACK_LEVEL, false, ToJsonText(::FeedBackLevel{like, levelId}),
         DataHandler<BaseResult>("feed back level result:", std::move(resultAction)));
}

void HttpMan::ReviewLevel(int levelId, bool approved, bool deleted, TextCallback resultAction) {
    Post(ProtocolName_REVIEW, false, ToJsonText(::ReviewLevel{levelId, approved, deleted}),
         MessageHandler("review level result:", std::move(resultAction)));
}

void HttpMan::RecommendLevel(int levelId, TextCallback resultAction) {
    Post(ProtocolName_RECOMMEND, false, ToJsonText(::RecommendLevel{levelId, 0}),
         MessageHandler("review level result:", std::move(resultAction)));
}

void HttpMan::RemoveLevel(int levelId, TextCallback resultAction) {
    DeleteLevel param;
    param.token = token;
    param.levelId = levelId;
    // A signed request, so both the token in the body and the stored secret take part.
    Post(ProtocolName_DELETE, true, ToJsonText(param), MessageHandler("review level result:", std::move(resultAction)));
}

void HttpMan::FixWinRate() { Post(ProtocolName_FIX_WINRATE, false, ToJsonText(TokenOnly{}), LogOnly("fix win rate result:")); }

void HttpMan::FixLikeRate() {
    Post(ProtocolName_FIX_LIKERATE, false, ToJsonText(TokenOnly{}), LogOnly("fix win rate result:"));
}

void HttpMan::CancelRecommend() {
    Post(ProtocolName_CANCEL_RECOMMEND, false, ToJsonText(TokenOnly{}), LogOnly("fix win rate result:"));
}

void HttpMan::AddChallengeLevelCount(int levelId, BoolCallback resultAction) {
    Post(ProtocolName_CHALLENGE_COUNT, false, ToJsonText(LevelIdOnly{levelId, 0}),
         DataHandler<BaseResult>("challenge level result:", std::move(resultAction)));
}

void HttpMan::AddLevelWinCount(int levelId, BoolCallback resultAction) {
    Post(ProtocolName_WIN_COUNT, false, ToJsonText(LevelIdOnly{levelId, 0}),
         DataHandler<BaseResult>("win level result:", std::move(resultAction)));
}

void HttpMan::UpdateLeaderboard(int starCount, StarCallback callback) {
    // Must come before the callback is moved into the handler; without a token it has been
    // answered here and nothing is posted.
    if (AnsweredWithoutSession(token, callback)) return;
    auto param = SessionRecord<::UpdateLeaderboard>();
    param.starCount = starCount;
    param.country = Utils::GetCountry();
    Post(ProtocolName_LEADERBOARD_UPDATE, true, ToJsonText(param),
         DataHandler<UpdateLeaderResult>("leaderboard update result:", std::move(callback)));
}

void HttpMan::FetchLeaderboardList(LeaderboardType type, const std::string& country, int count, bool limit,
                                   RowsCallback resultAction) {
    FetchLeaderboard param;
    // The country comes from the caller and no token is set, so the list can be asked for without
    // a log-in.
    param.type = type;
    param.count = count;
    param.country = country;
    param.limit = limit;
    Post(ProtocolName_LEADERBOARD_FETCH, false, ToJsonText(param),
         DataHandler<FetchLeaderboardResult>("leaderboard fetch list result:", std::move(resultAction)));
}

void HttpMan::FetchMyLeaderboard(LeaderboardType type, RowCallback resultAction) {
    if (AnsweredWithoutSession(token, resultAction)) return;
    // Reuses the list's request record; count and limit keep their defaults, and the country is
    // the device's own from Utils.
    auto param = SessionRecord<FetchLeaderboard>();
    param.type = type;
    param.country = Utils::GetCountry();
    Post(ProtocolName_LEADERBOARD_ME, true, ToJsonText(param),
         DataHandler<FetchLeaderboardMe>("leaderboard fetch me result:", std::move(resultAction)));
}

#pragma once
// Game-server addresses, one record per server kind. The table ships without addresses and without
// secrets: ConfigMan fills them from the deployment settings when it loads the table.
#include "engine/platform/Json.h"

#include <string>

struct ServerHttpConfig {
    std::string url;     // scheme and host
    std::string port;
    std::string secret;  // application secret of the server protocol; never in a table or a log
};
MIRELO_JSON_RECORD(ServerHttpConfig, url, port, secret)

struct ServerConfig {
    ServerHttpConfig debug;
    ServerHttpConfig release;
    ServerHttpConfig local;
    ServerHttpConfig localprod;
};
MIRELO_JSON_RECORD(ServerConfig, debug, release, local, localprod)

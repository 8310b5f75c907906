#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Server {

// The service's configuration, from the command line and the environment.
class ServerOptions {
 public:
  std::string host = "127.0.0.1";
  int port = 8420;
  std::string databaseUrl;  // default: sqlite: a file in the user's data folder
  std::string basePath = "/tracker";
  std::string tlsCert;
  std::string tlsKey;
  bool insecure = false;
  std::string adminToken;  // never printed
  std::vector<std::string> corsOrigins;
  std::string siteDir;
  int threads = 128;
  double rateLimit = 50;
  double rateBurst = 100;
  std::string testReceiptPrefix = "test:";
  int maxBatch = 256;
  int dbConnections = 32;  // PostgreSQL only; SQLite always has one writer
  int readTimeoutSeconds = 5;
  bool accessLog = true;
  bool help = false;

  // Returns nullopt and fills `error` for an unknown flag, a missing or malformed value, or an unreadable
  // token file. `environment` looks up a variable (null when unset).
  static std::optional<ServerOptions> Parse(const std::vector<std::string>& args,
                                            const char* (*environment)(const char*), std::string& error);
  static std::string Usage();
  static std::string DefaultDatabaseUrl(const char* (*environment)(const char*));
  static bool IsLoopback(const std::string& host);
};

}  // namespace Server

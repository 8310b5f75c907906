/*
 * Turns command-line arguments and environment variables into one ServerOptions value, or into an
 * error text for the caller to print. Parse walks the flags first and stops at the first bad one;
 * only then does it fill in what depends on other settings, such as the burst, the database URL
 * and the admin token. The small parsers above it report failure by returning false, and Parse
 * words the message. The environment is reached only through the function passed in, so a caller
 * can supply its own variables.
 */
#include "server/ServerOptions.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace Server {

namespace {

// The whole text must be a number: "5x", "" and " 5" are refused. The comparison also refuses
// negative values and "nan", which is not >= 0. The output may already be overwritten when false
// is returned, so callers must not use it then.
bool ParseNumber(const std::string& text, double& value) {
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc{} && result.ptr == text.data() + text.size() && value >= 0;
}

// Both bounds are inclusive. A number too large for int makes from_chars report an error, so it is
// refused and does not wrap around.
bool ParseCount(const std::string& text, int min, int max, int& value) {
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc{} && result.ptr == text.data() + text.size() && value >= min && value <= max;
}

// Splits at the last colon because an IPv6 address has colons of its own: "[::1]:8420" gives host
// "::1" and port 8420. ":8420" is refused, as the host may not be empty. The brackets are dropped
// because IsLoopback compares the bare address.
bool ParseListen(const std::string& text, std::string& host, int& port) {
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  host = text.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  return ParseCount(text.substr(colon + 1), 0, 65535, port);
}

// Strips only the end of the text, where a token file usually has its line break. Spaces at the
// start and tabs stay part of the token.
std::string Trim(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

// Compares text and resolves no names. Service::Run relies on the answer to decide whether plain
// HTTP may start without --insecure.
bool ServerOptions::IsLoopback(const std::string& host) {
  return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

// With HOME=/home/a and no XDG_DATA_HOME the result is
// sqlite:/home/a/.local/share/brakkor/server.db. Without HOME the path starts at the current
// folder.
std::string ServerOptions::DefaultDatabaseUrl(const char* (*environment)(const char*)) {
  const char* data = environment("XDG_DATA_HOME");
  std::string folder;
  // The XDG rules allow only absolute paths here, so a relative or empty value counts as unset.
  if (data != nullptr && data[0] == '/') {
    folder = data;
  } else {
    const char* home = environment("HOME");
    folder = std::string(home != nullptr && home[0] != '\0' ? home : ".") + "/.local/share";
  }
  return "sqlite:" + folder + "/brakkor/server.db";
}

// The defaults and limits in this text are written by hand, so a change to the header's
// initialisers or to the ranges in Parse must be repeated here.
std::string ServerOptions::Usage() {
  return R"(usage: brakkor-server [options]

The backend service of the game: the client's endpoints under the base path, an admin API under /admin,
/healthz, and optionally the web game's static site.

options:
  --listen HOST:PORT        address to listen on (default 127.0.0.1:8420; port 0 picks a free port)
  --db URL                  sqlite:PATH or postgresql://USER@HOST:PORT/DB
                            (default sqlite:$XDG_DATA_HOME/brakkor/server.db, else ~/.local/share/brakkor/server.db)
  --base-path PATH          path of the client's endpoints (default /tracker)
  --tls-cert FILE           TLS certificate chain (PEM); with --tls-key the service speaks HTTPS
  --tls-key FILE            TLS private key (PEM)
  --insecure                allow plain HTTP on an address other than loopback
  --admin-token-file FILE   file holding the admin API's bearer token (else $BRAKKOR_ADMIN_TOKEN)
  --cors-origin ORIGIN      a web origin allowed to call the endpoints (repeatable; * allows any);
                            also $BRAKKOR_CORS_ORIGINS, comma-separated
  --site DIR                serve the web game's files from DIR (NAME.br / NAME.gz sent when accepted)
  --threads N               connections served at once (default 128)
  --rate-limit N            requests per second per client address (default 50; 0 turns it off)
  --rate-burst N            requests a client address may send at once (default 2 x the rate)
  --test-receipt-prefix P   payments are accepted only for receipts starting with P (default "test:")
  --max-batch N             most requests committed in one transaction (default 256)
  --db-connections N        PostgreSQL connections, each committing its own batches (default 32)
  --read-timeout S          seconds a client may take to send a request (default 5)
  --no-access-log           do not write one line per request
  --help                    this text

environment:
  BRAKKOR_ADMIN_TOKEN       the admin API's bearer token, when --admin-token-file is not given
  BRAKKOR_CORS_ORIGINS      comma-separated origins, added to --cors-origin

Without a token the admin API is closed. Add a game with
  curl -X POST http://127.0.0.1:8420/admin/games -H "Authorization: Bearer $BRAKKOR_ADMIN_TOKEN" \
       -d '{"gameId": 42, "secretKey": "..."}'
The service stops on SIGTERM or SIGINT after finishing the requests in flight and committing their writes.
)";
}

std::optional<ServerOptions> ServerOptions::Parse(const std::vector<std::string>& args,
                                                  const char* (*environment)(const char*),
                                                  std::string& error) {
  ServerOptions options;
  std::string tokenFile;
  // An explicit --rate-burst 100 equals the header's default, so the value alone cannot tell
  // whether the flag was given.
  bool burstGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Takes the argument after the flag and moves i past it, so that the loop does not read the
    // value as a flag.
    const auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = flag + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string text;
    if (flag == "--help" || flag == "-h") {
      // The loop goes on, so a bad flag after --help is still an error.
      options.help = true;
    } else if (flag == "--insecure") {
      options.insecure = true;
    } else if (flag == "--no-access-log") {
      options.accessLog = false;
    } else if (flag == "--listen") {
      if (!value(text)) return std::nullopt;
      if (!ParseListen(text, options.host, options.port)) {
        error = "--listen needs HOST:PORT, got " + text;
        return std::nullopt;
      }
    } else if (flag == "--db") {
      if (!value(options.databaseUrl)) return std::nullopt;
    } else if (flag == "--base-path") {
      if (!value(options.basePath)) return std::nullopt;
      while (options.basePath.size() > 1 && options.basePath.back() == '/') options.basePath.pop_back();
      // Trailing slashes are gone by now: "/tracker/" has become "/tracker", while a lone "/" is
      // kept and refused here. The prefix test also refuses longer names such as "/administer".
      if (options.basePath.empty() || options.basePath[0] != '/' || options.basePath == "/" ||
          options.basePath.rfind("/admin", 0) == 0) {
        error = "--base-path must start with / and not be / or /admin";
        return std::nullopt;
      }
    } else if (flag == "--tls-cert") {
      if (!value(options.tlsCert)) return std::nullopt;
    } else if (flag == "--tls-key") {
      if (!value(options.tlsKey)) return std::nullopt;
    } else if (flag == "--admin-token-file") {
      if (!value(tokenFile)) return std::nullopt;
    } else if (flag == "--cors-origin") {
      if (!value(text)) return std::nullopt;
      options.corsOrigins.push_back(text);
    } else if (flag == "--site") {
      if (!value(options.siteDir)) return std::nullopt;
    } else if (flag == "--threads") {
      if (!value(text)) return std::nullopt;
      if (!ParseCount(text, 2, 4096, options.threads)) {
        error = "--threads needs a number from 2 to 4096";
        return std::nullopt;
      }
    } else if (flag == "--rate-limit") {
      if (!value(text)) return std::nullopt;
      if (!ParseNumber(text, options.rateLimit)) {
        error = "--rate-limit needs a number of requests per second";
        return std::nullopt;
      }
    } else if (flag == "--rate-burst") {
      if (!value(text)) return std::nullopt;
      if (!ParseNumber(text, options.rateBurst)) {
        error = "--rate-burst needs a number of requests";
        return std::nullopt;
      }
      burstGiven = true;
    } else if (flag == "--test-receipt-prefix") {
      if (!value(options.testReceiptPrefix)) return std::nullopt;
      // Every receipt starts with the empty string, so an empty prefix would accept them all.
      if (options.testReceiptPrefix.empty()) {
        error = "--test-receipt-prefix must not be empty";
        return std::nullopt;
      }
    } else if (flag == "--max-batch") {
      if (!value(text)) return std::nullopt;
      if (!ParseCount(text, 1, 100000, options.maxBatch)) {
        error = "--max-batch needs a number from 1 to 100000";
        return std::nullopt;
      }
    } else if (flag == "--db-connections") {
      if (!value(text)) return std::nullopt;
      if (!ParseCount(text, 1, 256, options.dbConnections)) {
        error = "--db-connections needs a number from 1 to 256";
        return std::nullopt;
      }
    } else if (flag == "--read-timeout") {
      if (!value(text)) return std::nullopt;
      if (!ParseCount(text, 1, 3600, options.readTimeoutSeconds)) {
        error = "--read-timeout needs a number of seconds from 1 to 3600";
        return std::nullopt;
      }
    } else {
      error = "unknown option " + flag + " (see --help)";
      return std::nullopt;
    }
  }
  // Help returns before the checks across flags and before the token file is read, so it works
  // with an otherwise incomplete command line.
  if (options.help) return options;
  // Done after the loop so that the order of the flags does not matter: --rate-limit 20 alone
  // gives a burst of 40.
  if (!burstGiven) options.rateBurst = options.rateLimit * 2;
  if (options.databaseUrl.empty()) options.databaseUrl = DefaultDatabaseUrl(environment);
  // True when exactly one of the two is given.
  if (options.tlsCert.empty() != options.tlsKey.empty()) {
    error = "--tls-cert and --tls-key go together";
    return std::nullopt;
  }
  // The file wins: when it is given, BRAKKOR_ADMIN_TOKEN is not looked at.
  if (!tokenFile.empty()) {
    std::ifstream in(tokenFile);
    if (!in) {
      error = "cannot read the admin token file " + tokenFile;
      return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    options.adminToken = Trim(text.str());
    // An empty file is an error, whereas an empty variable just leaves the token empty, as if it
    // were unset.
    if (options.adminToken.empty()) {
      error = "the admin token file " + tokenFile + " is empty";
      return std::nullopt;
    }
  } else if (const char* token = environment("BRAKKOR_ADMIN_TOKEN"); token != nullptr) {
    options.adminToken = Trim(token);
  }
  if (const char* origins = environment("BRAKKOR_CORS_ORIGINS"); origins != nullptr) {
    std::string list = origins;
    size_t start = 0;
    // "a,,b" adds "a" and "b": the empty piece has end equal to start and is skipped. Pieces are
    // taken as written, spaces included.
    while (start < list.size()) {
      size_t end = list.find(',', start);
      if (end == std::string::npos) end = list.size();
      if (end > start) options.corsOrigins.push_back(list.substr(start, end - start));
      start = end + 1;
    }
  }
  return options;
}

}  // namespace Server

// Starting, configuring and stopping the service: help, clear start-up errors, TLS, the admin API, the
// static site and the access log.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/server/ServerProcess.h"
#include "tests/server/TrackerClient.h"

namespace ServerTests {
namespace {

namespace fs = std::filesystem;

// Gives each test a private folder that holds its database, certificates, token file or site. A
// ServerProcess declared in a test body is destroyed before TearDown deletes the folder.
class OperabilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    // The process id keeps apart test binaries that run at once, and the counter keeps apart tests
    // within one process: the second test of process 812 gets ops-812-2.
    dir_ = fs::temp_directory_path() / "brakkor-server-tests" /
           ("ops-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    // Process ids come round again, so a run that died before TearDown may have left a folder of
    // this name. Clearing it means no test starts on an old database.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // The same URL is returned throughout one test, so two servers started in that test would share
  // a database file. The file itself is not created here.
  std::string Url() const { return "sqlite:" + (dir_ / "server.db").string(); }

  fs::path dir_;
};

// One command line that must fail. The name only labels a failed check, while message is a piece
// of text to be found somewhere in the output, not the whole of it.
struct StartFailure {
  std::string name;
  std::vector<std::string> args;
  std::string message;
};

TEST_F(OperabilityTest, BadStartsFailWithAClearReason) {
  // Has to be running before the table is built, since its port goes into the busy port row, and
  // stays in scope until the loop is over so that the port remains taken.
  ServerProcess busy(Url());
  ASSERT_TRUE(busy.Start());
  const std::string busyAddress = "127.0.0.1:" + std::to_string(busy.Port());
  // Rows aimed at a later stage of start-up give valid values for the rest. The certificate row,
  // for example, has a usable database and a loopback address with port 0, so neither can be the
  // cause of its failure.
  const std::vector<StartFailure> cases = {
      {"unknown database", {"--db", "mysql://localhost/x"}, "unsupported database URL"},
      {"unreachable PostgreSQL",
       {"--db", "postgresql://postgres@127.0.0.1:1/none"},
       "cannot connect to PostgreSQL"},
      {"sqlite file in a missing place", {"--db", "sqlite:/proc/none/server.db"}, "error: database"},
      {"busy port", {"--db", Url(), "--listen", busyAddress}, "cannot listen on " + busyAddress},
      {"missing certificate",
       {"--db", Url(), "--listen", "127.0.0.1:0", "--tls-cert", (dir_ / "none.pem").string(), "--tls-key",
        (dir_ / "none.key").string()},
       "does not exist"},
      {"plain HTTP off loopback", {"--db", Url(), "--listen", "0.0.0.0:0"}, "refusing plain HTTP"},
      {"unknown flag", {"--colour"}, "unknown option --colour"},
      {"listen without a port", {"--listen", "127.0.0.1"}, "--listen needs HOST:PORT"},
      {"empty token file", {"--admin-token-file", "/dev/null"}, "is empty"},
  };
  // All nine rows share exit code 2, so only the message shows that a start failed for the
  // intended reason. EXPECT rather than ASSERT lets the remaining rows run after one fails.
  for (const auto& c : cases) {
    std::string output;
    EXPECT_EQ(ServerProcess::RunToEnd(c.args, output), 2) << c.name << ": " << output;
    EXPECT_NE(output.find(c.message), std::string::npos) << c.name << ": " << output;
  }
}

TEST_F(OperabilityTest, HelpDocumentsFlagsAndEnvironment) {
  std::string output;
  EXPECT_EQ(ServerProcess::RunToEnd({"--help"}, output), 0);
  // Looks for pieces of text only, so the help may be reworded or laid out anew, but renaming one
  // of these flags or variables fails here.
  for (const char* word :
       {"--listen HOST:PORT", "--db URL", "--admin-token-file", "BRAKKOR_ADMIN_TOKEN", "--insecure",
        "--site DIR", "--tls-cert", "--cors-origin", "/admin/games", "SIGTERM"}) {
    EXPECT_NE(output.find(word), std::string::npos) << word;
  }
}

TEST_F(OperabilityTest, AFirstStartSaysHowToAddAGameAndInsecureAllowsOtherAddresses) {
  // The address is the one refused as plain HTTP in the bad starts test; the added --insecure is
  // what lets it through.
  ServerProcess server(Url(), {"--listen", "0.0.0.0:0", "--insecure"});
  ASSERT_TRUE(server.Start()) << server.Log();
  // Holds only while the database has no games, so no game may be created before this check.
  EXPECT_NE(server.Log().find("no games yet; add one with"), std::string::npos) << server.Log();
  EXPECT_EQ(TrackerClient(server.Port()).Get("/healthz").status, 200);
  EXPECT_EQ(server.Stop(), 0);
  EXPECT_NE(server.Log().find("stopped"), std::string::npos);
}

TEST_F(OperabilityTest, TlsServesWithACertificateTheClientVerifies) {
  const std::string cert = (dir_ / "cert.pem").string();
  const std::string key = (dir_ / "key.pem").string();
  const std::string command =
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " + key + " -out " +
      cert +
      " -days 2 -subj /CN=localhost -addext subjectAltName=DNS:localhost,IP:127.0.0.1 "
      ">/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << "openssl could not make a test certificate";
  ServerProcess server(Url(), {"--tls-cert", cert, "--tls-key", key});
  ASSERT_TRUE(server.Start()) << server.Log();
  EXPECT_NE(server.Log().find("listening on https://"), std::string::npos);
  {
    httplib::SSLClient client("127.0.0.1", server.Port());
    client.set_ca_cert_path(cert.c_str());
    client.enable_server_certificate_verification(true);
    auto created =
        client.Post("/admin/games", {{"Authorization", std::string("Bearer ") + ServerProcess::kAdminToken}},
                    R"({"gameId": 42, "secretKey": "game-secret-7f3a9c"})", "application/json");
    // The result is empty when the handshake or the connection fails, so this must stop the test
    // before created is dereferenced.
    ASSERT_TRUE(created) << httplib::to_string(created.error());
    EXPECT_EQ(created->status, 201);
    auto init = client.Post("/tracker/initialize",
                            TrackerClient::Encode(TrackerClient::InitializeFields("tls-device")),
                            "application/x-www-form-urlencoded");
    ASSERT_TRUE(init);
    EXPECT_NE(init->body.find(R"("ServerReturnCode":0)"), std::string::npos) << init->body;
  }
  {
    // A client that trusts nothing refuses the test certificate: verification is really on.
    httplib::SSLClient strict("127.0.0.1", server.Port());
    // Nothing creates this file, so no CA is loaded. Server and certificate are the same as in the
    // block above, which leaves trust as the only difference.
    strict.set_ca_cert_path((dir_ / "missing.pem").string().c_str());
    strict.enable_server_certificate_verification(true);
    EXPECT_FALSE(strict.Get("/healthz"));
  }
  // Zero is not an HTTP status; it is expected here because the plain request gets no usable
  // answer.
  EXPECT_EQ(TrackerClient(server.Port()).Get("/healthz").status, 0) << "no plain HTTP on the TLS port";
}

TEST_F(OperabilityTest, AdminApiNeedsItsTokenAndManagesGames) {
  const std::string tokenFile = (dir_ / "token").string();
  // The file ends in a newline but the token sent below does not, so the 201 further down also
  // shows that the line end is not taken as part of the token.
  std::ofstream(tokenFile) << "file-token-abcdefghijklmnop\n";
  ServerProcess server(Url(), {"--admin-token-file", tokenFile});
  ASSERT_TRUE(server.Start()) << server.Log();
  TrackerClient client(server.Port());
  const std::string game = R"({"gameId": 42, "secretKey": "game-secret-7f3a9c"})";
  EXPECT_EQ(client.Admin("POST", "/admin/games", game, ServerProcess::kAdminToken).status, 401)
      << "the file's token replaces the environment's";
  // No token is passed at all, and the answer is the same 401 as for a wrong one.
  EXPECT_EQ(client.Post("/admin/games", game, "application/json").status, 401);
  const std::string token = "file-token-abcdefghijklmnop";
  EXPECT_EQ(client.Admin("POST", "/admin/games", game, token).status, 201);
  // Repeats the request that has just succeeded: a taken game id is reported as a conflict instead
  // of replacing the game.
  EXPECT_EQ(client.Admin("POST", "/admin/games", game, token).status, 409);
  EXPECT_EQ(client.Admin("POST", "/admin/games", R"({"gameId": "42"})", token).status, 400);
  // Sends 100001 opening brackets and no closing one. Nesting this deep could exhaust the stack of
  // a recursive parser, so the server must answer 400 and still be alive for the requests that
  // follow.
  EXPECT_EQ(client.Admin("POST", "/admin/games", "[" + std::string(100000, '['), token).status, 400);
  EXPECT_EQ(client.Admin("GET", "/admin/games/43", "", token).status, 404);
  // A settings member of the wrong type would break every client's start: refused.
  EXPECT_EQ(
      client.Admin("PUT", "/admin/games/42", R"({"gameSettings": {"trackProgress": "yes"}})", token).status,
      400);
  EXPECT_EQ(client.Admin("PUT", "/admin/games/42", R"({"gameSettings": {"noSuchMember": 1}})", token).status,
            400);
  // Sends a single member. That trackProgress is still true afterwards also shows that the refused
  // "yes" above left nothing behind.
  const auto changed =
      client.Admin("PUT", "/admin/games/42", R"({"gameSettings": {"minClientVersion": 1.5}})", token);
  EXPECT_EQ(changed.status, 200);
  EXPECT_EQ(changed.json["gameSettings"]["minClientVersion"], 1.5);
  EXPECT_EQ(changed.json["gameSettings"]["trackProgress"], true) << "members not given stay";

  const int64_t player = client.Initialize("admin-device");
  ASSERT_NE(player, 0);
  // The progress list travels as JSON text inside a form field. The reply is not looked at; the
  // admin view below proves the step was stored, with L001 and its duration of 9 coming back as
  // the first entry.
  client.Tracker("/updatePlayerProgress",
                 TrackerClient::With(
                     {{"playerId", std::to_string(player)},
                      {"progress", R"([{"stepName":"L001","stepCount":1,"stepDuration":9,"status":1}])"}}));
  const auto view = client.Admin("GET", "/admin/games/42/players/" + std::to_string(player), "", token);
  ASSERT_EQ(view.status, 200) << view.body;
  EXPECT_EQ(view.json["deviceId"], "admin-device");
  EXPECT_EQ(view.json["device"]["deviceModel"], "Pixel 7");
  EXPECT_EQ(view.json["progress"][0]["stepName"], "L001");
  EXPECT_EQ(view.json["progress"][0]["stepDuration"], 9);

  // A new secret key takes effect at once; the old one is refused.
  EXPECT_EQ(client.Admin("PUT", "/admin/games/42", R"({"secretKey": "rotated-key"})", token).status, 200);
  EXPECT_EQ(client.Tracker("/initialize", TrackerClient::InitializeFields("admin-device")).Code(), 2);
  auto rotated = TrackerClient::InitializeFields("admin-device");
  // Relies on the secret key being the second pair in InitializeFields. If that order changes,
  // this overwrites another field and the old key is sent again.
  rotated[1].second = "rotated-key";
  // The same device gets the same player id as before the key change, so a new key does not create
  // new players.
  EXPECT_EQ(client.Tracker("/initialize", rotated).json["playerId"], player);
  const std::string log = server.Log();
  EXPECT_EQ(log.find(token), std::string::npos);
  EXPECT_EQ(log.find("rotated-key"), std::string::npos);
}

TEST_F(OperabilityTest, WithoutATokenTheAdminApiIsClosed) {
  ServerProcess server(Url(), {}, {"BRAKKOR_ADMIN_TOKEN="});
  ASSERT_TRUE(server.Start()) << server.Log();
  EXPECT_NE(server.Log().find("the admin API is closed"), std::string::npos) << server.Log();
  TrackerClient client(server.Port());
  // The status is 403, unlike the 401 from a server that has a token and is given a wrong one:
  // here no credential could be accepted.
  EXPECT_EQ(client.Admin("POST", "/admin/games", R"({"gameId": 42, "secretKey": "k"})", "").status, 403);
  EXPECT_EQ(client.Admin("POST", "/admin/games", R"({"gameId": 42, "secretKey": "k"})", "anything").status,
            403);
}

TEST_F(OperabilityTest, TheStaticSiteSendsPrecompressedFilesWhenAccepted) {
  const fs::path site = dir_ / "site";
  fs::create_directories(site);
  // The contents are plain markers, not real HTML, gzip or Brotli data, so the body of a response
  // tells exactly which file was sent.
  std::ofstream(site / "index.html") << "<html>plain</html>";
  std::ofstream(site / "index.html.gz") << "GZIP-BYTES";
  std::ofstream(site / "game.wasm.br") << "BROTLI-BYTES";
  std::ofstream(site / "game.wasm") << "WASM-BYTES";
  // Lies one level above the site folder, as the target of the two requests that try to climb out
  // of it.
  std::ofstream(dir_ / "secret.txt") << "outside";
  ServerProcess server(Url(), {"--site", site.string()});
  ASSERT_TRUE(server.Start()) << server.Log();
  TrackerClient client(server.Port());

  httplib::Client raw("127.0.0.1", server.Port());
  // Otherwise httplib would try to unpack GZIP-BYTES, which is not gzip data, and the body could
  // not be compared.
  raw.set_decompress(false);
  // The root path leads to index.html, and the type must be that of the page, not of the .gz file
  // that supplies the bytes.
  auto gz = raw.Get("/", {{"Accept-Encoding", "gzip, deflate"}});
  ASSERT_TRUE(gz);
  EXPECT_EQ(gz->body, "GZIP-BYTES");
  EXPECT_EQ(gz->get_header_value("Content-Encoding"), "gzip");
  EXPECT_EQ(gz->get_header_value("Content-Type"), "text/html; charset=utf-8");
  // Both encodings are accepted but only a .br file exists beside game.wasm, so this does not
  // settle which one wins when both are there.
  auto br = raw.Get("/game.wasm", {{"Accept-Encoding", "gzip, br"}});
  ASSERT_TRUE(br);
  EXPECT_EQ(br->body, "BROTLI-BYTES");
  EXPECT_EQ(br->get_header_value("Content-Encoding"), "br");
  EXPECT_EQ(br->get_header_value("Content-Type"), "application/wasm");
  auto plain = raw.Get("/game.wasm");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->body, "WASM-BYTES");
  EXPECT_FALSE(plain->has_header("Content-Encoding"));
  // The request is written out by hand so that the dots are sent as they stand. No status is
  // required, only that the file's content stays out of the answer.
  EXPECT_EQ(client.Raw("GET /../secret.txt HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n").find("outside"),
            std::string::npos);
  // Here %2e%2e decodes to two dots, so the path has to be judged in its decoded form.
  EXPECT_EQ(raw.Get("/%2e%2e/secret.txt")->status, 404);
  EXPECT_EQ(raw.Get("/missing.js")->status, 404);
}

TEST_F(OperabilityTest, TheAccessLogHasOneLinePerRequestAndNoSecrets) {
  ServerProcess server(Url());
  ASSERT_TRUE(server.Start());
  TrackerClient client(server.Port());
  ASSERT_EQ(client.CreateGame(), 201);
  const int64_t player = client.Initialize("log-device");
  // The receipt and the push token below are distinctive values, so finding either in the log can
  // only mean that the request's fields were written there.
  client.Tracker("/payment", TrackerClient::With({{"playerId", std::to_string(player)},
                                                  {"isSubscription", "0"},
                                                  {"receipt", "test:receipt-77aa"},
                                                  {"userInitiated", "1"}}));
  client.Tracker("/updatePlayerPushAttributes", TrackerClient::With({{"playerId", std::to_string(player)},
                                                                     {"pushToken", "push-token-99bb"}}));
  // The log is read after the server has ended, so lines written late are covered by the searches
  // too.
  server.Stop();
  const std::string log = server.Log();
  EXPECT_NE(log.find("POST /tracker/initialize 200"), std::string::npos) << log;
  EXPECT_NE(log.find("player=" + std::to_string(player)), std::string::npos) << log;
  EXPECT_NE(log.find("POST /tracker/payment 200"), std::string::npos) << log;
  for (const char* secret :
       {TrackerClient::kSecret, "test:receipt-77aa", "push-token-99bb", ServerProcess::kAdminToken}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  }
}

}  // namespace
}  // namespace ServerTests

/*
 * Builds requests for the service on loopback, sends each over a new connection and turns the
 * result into an Answer. A tracker call goes from a field list through Encode and Post to
 * ToAnswer; admin calls carry JSON and a bearer token instead, and Raw bypasses the HTTP library
 * altogether. The only state is the port, so calls do not depend on each other here. Transport
 * failures are not thrown but show up as status 0, or as an empty string from Raw when it cannot
 * connect.
 */
#include "tests/server/TrackerClient.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace ServerTests {

namespace {

TrackerClient::Answer ToAnswer(const httplib::Result& result) {
  TrackerClient::Answer answer;
  // Without a response, status stays 0 and json stays null, so Code() gives -1000.
  if (!result) return answer;
  answer.status = result->status;
  answer.body = result->body;
  // The last argument turns parse exceptions off; bad text yields a discarded value, which
  // is_object() rejects.
  answer.json = nlohmann::json::parse(answer.body, nullptr, false);
  return answer;
}

}  // namespace

int TrackerClient::Answer::Code() const {
  // The order matters: operator[] on a const object requires the key to exist. A code sent as a
  // string such as "0" counts as absent too.
  if (!json.is_object() || !json.contains("ServerReturnCode") ||
      !json["ServerReturnCode"].is_number_integer()) {
    return -1000;
  }
  return json["ServerReturnCode"].get<int>();
}

std::string TrackerClient::Encode(const Fields& fields) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (const auto& [name, value] : fields) {
    // Each pair writes at least its '=', so `out` is empty only before the first pair, even when
    // name and value are both empty.
    if (!out.empty()) out.push_back('&');
    for (const std::string* part : {&name, &value}) {
      for (const char c : *part) {
        // A plain char may be negative, which isalnum does not accept and which would index `hex`
        // out of range. As unsigned, '/' (0x2F) gives 2 and 15, so "%2F".
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '_' || c == '.' || c == '~') {
          out.push_back(c);
        } else if (c == ' ') {
          out.push_back('+');
        } else {
          out.push_back('%');
          out.push_back(hex[u >> 4]);
          out.push_back(hex[u & 15]);
        }
      }
      // Comparing addresses, not text, tells the name from the value even when the two are equal.
      if (part == &name) out.push_back('=');
    }
  }
  return out;
}

Fields TrackerClient::Common(int gameId, const std::string& secret) {
  return {{"clientApiVersion", "1.2"}, {"secretKey", secret}, {"gameId", std::to_string(gameId)}};
}

Fields TrackerClient::With(const Fields& fields) {
  Fields all = Common();
  // Fields are appended, not replaced: a name that Common already holds is sent twice. To send
  // another game id or secret, start from Common with arguments.
  all.insert(all.end(), fields.begin(), fields.end());
  return all;
}

Fields TrackerClient::InitializeFields(const std::string& deviceId, const std::string& deviceModel) {
  return With({{"platform", "2"},
               {"environment", "3"},
               {"deviceId", deviceId},
               {"userAge", "3"},
               {"lang", "English"},
               {"deviceModel", deviceModel},
               {"deviceOs", "Android OS 14 / API-34"},
               {"clientVersion", "1.12"}});
}

TrackerClient::Answer TrackerClient::Post(const std::string& path, const std::string& body,
                                          const std::string& contentType) const {
  httplib::Client client("127.0.0.1", port_);
  client.set_read_timeout(20, 0);
  return ToAnswer(client.Post(path.c_str(), body, contentType.c_str()));
}

TrackerClient::Answer TrackerClient::Admin(const std::string& method, const std::string& path,
                                           const std::string& body, const std::string& token) const {
  httplib::Client client("127.0.0.1", port_);
  client.set_read_timeout(20, 0);
  httplib::Headers headers = {{"Authorization", "Bearer " + token}};
  if (method == "GET") return ToAnswer(client.Get(path.c_str(), headers));
  if (method == "PUT") return ToAnswer(client.Put(path.c_str(), headers, body, "application/json"));
  // Any method other than GET and PUT is sent as a POST. A GET ignores `body`.
  return ToAnswer(client.Post(path.c_str(), headers, body, "application/json"));
}

TrackerClient::Answer TrackerClient::Get(
    const std::string& path, const std::vector<std::pair<std::string, std::string>>& headers) const {
  httplib::Client client("127.0.0.1", port_);
  // Keeps the body as it came over the wire, so a test that asks for compression can look at the
  // compressed bytes.
  client.set_decompress(false);
  httplib::Headers h;
  for (const auto& [k, v] : headers) h.emplace(k, v);
  return ToAnswer(client.Get(path.c_str(), h));
}

std::string TrackerClient::Raw(const std::string& bytes, int timeoutMs) const {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port_));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return "";
  }
  size_t sent = 0;
  while (sent < bytes.size()) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a connection closed
    // by the server into an error instead of a SIGPIPE that would end the test process; whatever
    // was answered before is still read below.
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  std::string out;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  char buffer[4096];
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    // The time left is worked out anew each round, so many small chunks share one deadline. It is
    // clamped to 0 below because a negative poll timeout waits without limit.
    const int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
            .count());
    if (poll(&p, 1, left > 0 ? left : 0) <= 0) break;
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    out.append(buffer, static_cast<size_t>(n));
    // One answer is enough: stop once its body is complete.
    const size_t end = out.find("\r\n\r\n");
    if (end != std::string::npos) {
      const size_t length = out.find("Content-Length: ");
      // The header must lie before the blank line, so the same words in a body do not count. With
      // the blank line at 80 and a length of 25, the answer is complete at 80 + 4 + 25 = 109
      // bytes. Without this header, reading goes on until the server closes or time runs out.
      if (length != std::string::npos && length < end) {
        // 16 is the length of "Content-Length: " with its space.
        const size_t want = std::stoul(out.substr(length + 16));
        if (out.size() >= end + 4 + want) break;
      }
    }
  }
  close(fd);
  return out;
}

int TrackerClient::CreateGame(const nlohmann::json& extra) const {
  nlohmann::json body = {{"gameId", kGameId}, {"secretKey", kSecret}};
  // Keys in `extra` overwrite the defaults, so a test can change gameId or secretKey as well as
  // add settings.
  for (const auto& [key, value] : extra.items()) body[key] = value;
  return Admin("POST", "/admin/games", body.dump()).status;
}

int64_t TrackerClient::Initialize(const std::string& deviceId) const {
  const auto answer = Tracker("/initialize", InitializeFields(deviceId));
  if (answer.Code() != 0 || !answer.json.contains("playerId")) return 0;
  return answer.json["playerId"].get<int64_t>();
}

}  // namespace ServerTests

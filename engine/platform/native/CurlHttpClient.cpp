/*
 * Runs form POSTs on one libcurl multi handle. PostForm wraps a request in a Transfer, adds it to
 * the handle and returns the shared state that the caller watches. Poll moves the data, harvests
 * finished transfers, waits for the wall clock if the pacing asks for it, and applies time-outs
 * last. Once a transfer has started, it ends in Finish, whether answered, failed, timed out or
 * cancelled.
 */
#include "engine/platform/native/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/log/Debug.h"

namespace Engine {

// libcurl keeps raw pointers to this object and its buffers, so it lives behind a unique_ptr and
// keeps its address when _transfers grows or shifts.
struct CurlHttpClient::Transfer {
  std::shared_ptr<HttpRequestState> state;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;  // curl reads the body from here while the transfer runs
  std::string received;
  size_t maxBodyBytes = 0;
  bool tooLong = false;
  char errorText[CURL_ERROR_SIZE] = {};
  double startedAt = 0.0;  // engine real time
  // Steady-clock time at the start, paired with startedAt to compare how far each clock has moved.
  double startedWall = 0.0;
  double timeoutSeconds = 0.0;

  // The easy handle refers to the header list, so the handle goes first.
  ~Transfer() {
    if (easy != nullptr) curl_easy_cleanup(easy);
    if (headers != nullptr) curl_slist_free_all(headers);
  }
};

namespace {

CURLM* Multi(void* multi) {
  return static_cast<CURLM*>(multi);
}

std::string Milliseconds(double seconds) {
  return std::to_string(static_cast<long long>(std::llround(seconds * 1000.0)));
}

}  // namespace

size_t CurlHttpClient::Receive(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  // An answer of exactly maxBodyBytes still passes. tooLong lets Harvest tell this abort from
  // other write errors.
  if (transfer->received.size() + bytes > transfer->maxBodyBytes) {
    transfer->tooLong = true;
    return 0;  // aborts the transfer
  }
  transfer->received.append(data, bytes);
  return bytes;
}

CurlHttpClient::CurlHttpClient(Options options, std::function<double()> now)
    : _options(std::move(options)), _now(std::move(now)) {
  // A function-local static, so the global initialisation runs once however many clients are made.
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!initialised) Debug::LogError("HTTP: libcurl could not be initialised");
  _multi = curl_multi_init();
}

// Finishing the last transfer first avoids shifting the others. Each state is marked done and
// loses its pointer to this client, and the easy handles leave the multi handle before it is
// cleaned up.
CurlHttpClient::~CurlHttpClient() {
  while (!_transfers.empty()) Finish(_transfers.size() - 1, {0, "cancelled", ""});
  if (_multi != nullptr) curl_multi_cleanup(Multi(_multi));
}

double CurlHttpClient::WallSeconds() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

std::shared_ptr<HttpRequestState> CurlHttpClient::PostForm(const std::string& url, const std::string& body,
                                                           double timeoutSeconds) {
  auto state = std::make_shared<HttpRequestState>();
  state->id = _nextId++;
  auto transfer = std::make_unique<Transfer>();
  transfer->state = state;
  transfer->body = body;
  transfer->maxBodyBytes = _options.maxBodyBytes;
  transfer->startedAt = _now ? _now() : 0.0;
  transfer->startedWall = WallSeconds();
  // Zero, negative, infinite and NaN time-outs fall back to the default.
  transfer->timeoutSeconds =
      std::isfinite(timeoutSeconds) && timeoutSeconds > 0.0 ? timeoutSeconds : DefaultTimeoutSeconds;
  transfer->easy = curl_easy_init();
  // A request that cannot start returns a state that is already done, carrying an error, and never
  // enters _transfers.
  if (_multi == nullptr || transfer->easy == nullptr) {
    state->done = true;
    state->response = {0, "libcurl could not start a transfer", ""};
    return state;
  }
  CURL* easy = transfer->easy;
  transfer->headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
  // A header name with no value tells libcurl to leave that header out.
  transfer->headers = curl_slist_append(transfer->headers, "Expect:");
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_POST, 1L);
  // libcurl does not copy these bytes, hence the Transfer's own copy; the explicit size below lets
  // the body hold zero bytes.
  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.data());
  curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->body.size()));
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!_options.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, _options.caFile.c_str());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Receive);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  if (curl_multi_add_handle(Multi(_multi), easy) != CURLM_OK) {
    state->done = true;
    state->response = {0, "libcurl could not start a transfer", ""};
    return state;
  }
  state->client = this;
  _transfers.push_back(std::move(transfer));
  // Connecting and sending start now, so the request goes out in this frame.
  Perform();
  return state;
}

void CurlHttpClient::Cancel(HttpRequestState& request) {
  for (size_t i = 0; i < _transfers.size(); ++i) {
    if (_transfers[i]->state.get() == &request) {
      Finish(i, {0, "cancelled", ""});
      return;
    }
  }
}

// Removes the handle from the multi before the local Transfer frees it on return. done is set
// last, when the response is in place.
void CurlHttpClient::Finish(size_t index, HttpResponse response) {
  std::unique_ptr<Transfer> transfer = std::move(_transfers[index]);
  _transfers.erase(_transfers.begin() + static_cast<std::ptrdiff_t>(index));
  curl_multi_remove_handle(Multi(_multi), transfer->easy);
  transfer->state->client = nullptr;
  transfer->state->response = std::move(response);
  transfer->state->done = true;
}

void CurlHttpClient::Perform() {
  int running = 0;
  curl_multi_perform(Multi(_multi), &running);
}

void CurlHttpClient::Harvest() {
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(Multi(_multi), &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    // The handle and result are copied out because Finish removes the handle, which invalidates
    // the message.
    CURL* easy = message->easy_handle;
    const CURLcode result = message->data.result;
    auto it = std::find_if(_transfers.begin(), _transfers.end(),
                           [easy](const std::unique_ptr<Transfer>& t) { return t->easy == easy; });
    if (it == _transfers.end()) continue;
    Transfer& transfer = **it;
    HttpResponse response;
    // CURLE_OK means that an HTTP answer arrived, so a 404 lands here with its status and body,
    // not as an error.
    if (result == CURLE_OK) {
      long code = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
      response.status = static_cast<int>(code);
      response.body = std::move(transfer.received);
    } else if (transfer.tooLong) {
      response.error = "the answer is longer than " + std::to_string(transfer.maxBodyBytes) + " bytes";
    } else {
      response.error = transfer.errorText[0] != '\0' ? transfer.errorText : curl_easy_strerror(result);
    }
    Finish(static_cast<size_t>(it - _transfers.begin()), std::move(response));
  }
}

// If the engine clock has moved 5 s since a request began and the wall clock 2 s, it is 3 s ahead.
// The transfer furthest ahead sets the wait, and finished ones drop out of the reckoning.
void CurlHttpClient::WaitForWallClock(double now) {
  while (!_transfers.empty()) {
    const double wall = WallSeconds();
    double behind = 0.0;
    for (const auto& transfer : _transfers)
      behind = std::max(behind, (now - transfer->startedAt) - (wall - transfer->startedWall));
    if (behind <= 0.0) return;
    // Waits at most 100 ms before measuring again; rounding up keeps a tiny remainder from
    // becoming a zero wait that spins.
    const int waitMs = static_cast<int>(std::ceil(std::min(behind, 0.1) * 1000.0));
    curl_multi_poll(Multi(_multi), nullptr, 0, waitMs, nullptr);
    Perform();
    Harvest();
  }
}

// Time-outs come after harvesting, so an answer that has already arrived wins over an expired
// limit.
void CurlHttpClient::Poll(double now) {
  if (_transfers.empty()) return;
  Perform();
  Harvest();
  if (_options.pacing == Pacing::FollowWallClock) WaitForWallClock(now);
  for (size_t i = 0; i < _transfers.size();) {
    const Transfer& transfer = *_transfers[i];
    // The small tolerance absorbs rounding in summed frame times, which could otherwise delay a
    // time-out by a frame.
    if (now - transfer.startedAt + 1e-9 >= transfer.timeoutSeconds) {
      // Finish erases entry i and the next one moves into its place, so i stays.
      Finish(i, {0, "timed out after " + Milliseconds(transfer.timeoutSeconds) + " ms", ""});
    } else {
      ++i;
    }
  }
}

}  // namespace Engine

/*
 * Builds the JSON envelope and picks the HTTP status that goes with it.
 */
#include "server/Reply.h"

namespace Server {

Reply Reply::Ok(nlohmann::json members) {
  Reply reply;
  reply.body = std::move(members);
  // Set last, so it overrides a member of the same name.
  reply.body["ServerReturnCode"] = 0;
  return reply;
}

Reply Reply::OkFor(int64_t playerId) {
  Reply reply = Ok();
  reply.playerId = playerId;
  return reply;
}

Reply Reply::Error(Code code, Judged judged, const std::string& message) {
  Reply reply;
  reply.body = {{"ServerReturnCode", static_cast<int>(code)}, {"message", message}};
  // These two codes set the status for both kinds of client; other errors stay 200 under
  // ByEnvelope.
  if (code == kTransient) {
    reply.status = 503;
  } else if (code == kTooLarge) {
    reply.status = 413;
  } else if (judged == Judged::ByStatus) {
    switch (code) {
      case kUnauthorized:
        reply.status = 403;
        break;
      case kUnknownPlayer:
      case kNotFound:
        reply.status = 404;
        break;
      default:
        reply.status = 400;
    }
  }
  return reply;
}

std::string Reply::Text() const {
  // Invalid UTF-8 is replaced with U+FFFD instead of making dump throw.
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace Server

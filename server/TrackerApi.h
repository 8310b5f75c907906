#pragma once

#include <string>

#include "server/BatchWriter.h"
#include "server/Form.h"
#include "server/Reply.h"

namespace Server {

// The game client's endpoints. Each request is decoded and checked in full before any database work; the
// work then authenticates the game, checks the player and writes, and the answer leaves only after its
// transaction is committed.
class TrackerApi {
 public:
  struct Options {
    // Receipts accepted by the payment endpoint start with this text; nothing else is a valid receipt.
    std::string testReceiptPrefix = "test:";
  };

  TrackerApi(BatchWriter& writer, Options options) : writer_(writer), options_(std::move(options)) {}

  // `endpoint` is the path after the base path, such as "/initialize". Unknown endpoints answer 404.
  Reply Handle(const std::string& endpoint, const std::string& body);
  // How the client of `endpoint` judges answers.
  static Reply::Judged JudgedBy(const std::string& endpoint);
  static bool IsEndpoint(const std::string& endpoint);

  // The game-settings record a new game gets: progress tracking and tuning on, every string member null so
  // the client keeps its own values.
  static const char* DefaultGameSettings();

 private:
  struct Common;
  Reply Initialize(const Form& form);
  Reply UpdateSession(const Form& form);
  Reply UpdateSessionData(const Form& form);
  Reply UpdateSessionDataSuccess(const Form& form);
  Reply UpdatePlayerProgress(const Form& form);
  Reply Performance(const Form& form);
  Reply Payment(const Form& form);
  Reply Attribution(const Form& form);
  Reply PushAttributes(const Form& form);
  Reply AbTestAttributes(const Form& form);
  Reply AdvertiserId(const Form& form);

  BatchWriter& writer_;
  Options options_;
};

}  // namespace Server

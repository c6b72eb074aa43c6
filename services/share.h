// The share control of the result panel: the last run's checkpoints in a short message in the
// player's language, with the store link, handed to the platform's share sheet.
#pragma once

#include <string>

#include "engine/core/class_binder.h"

namespace starbore {

class Share final : public engine::Behaviour {
  ENGINE_CLASS(Share, engine::Behaviour)
 public:
  std::string startMessageRus;
  std::string startMessageEng;
  std::string endingMessageRus;
  std::string endingMessageEng;
  std::string urlAndroid;
  std::string urlIos;
  std::string resultGame;  // checkpoints of the last finished run, decimal; empty before one

  void ShareDate();
};

}  // namespace starbore

/*
 * Builds a message from the last result and opens the platform's share sheet with it and a store
 * link. The texts and links are fields set from outside, and ShareDate picks among them by
 * language and platform at the moment of the call.
 */
#include "services/share.h"

#include "engine/core/main_thread_call.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"

namespace starbore {

ENGINE_DEFINE_CLASS(Share)
void Share::Bind(engine::ClassBinder<Share>& bind) {
  bind.Field("startMessageRus", &Share::startMessageRus)
      .Field("startMessageEng", &Share::startMessageEng)
      .Field("endingMessageRus", &Share::endingMessageRus)
      .Field("endingMessageEng", &Share::endingMessageEng)
      .Field("urlAndroid", &Share::urlAndroid)
      .Field("urlIos", &Share::urlIos)
      .Field("resultGame", &Share::resultGame)
      .Method("ShareDate", &Share::ShareDate);
}

void Share::ShareDate() {
  engine::World& game = world();
  // Any value but "RUS", an unset one included, gets the English texts.
  const bool russian = game.prefs().GetString("Language") == "RUS";
  const std::string& start = russian ? startMessageRus : startMessageEng;
  const std::string& ending = russian ? endingMessageRus : endingMessageEng;
  const std::string text = start + " " + resultGame + " " + ending;
  // Every platform other than Android takes urlIos.
  const bool android = game.application().platform() == engine::RuntimePlatform::kAndroid;
  // The callback holds the world instead of this object, which may be gone with its panel by the
  // time the sheet closes.
  engine::World* owner = &game;
  game.clients().share().Share(
      text, android ? urlAndroid : urlIos,
      engine::OnMainThread<const engine::ShareResult&>(
          game, [owner](const engine::ShareResult& result) {
            owner->log().Write(std::string("Share Sheet was closed. Result code: ") +
                               engine::ShareResultCodeName(result.code));
          }));
}

}  // namespace starbore

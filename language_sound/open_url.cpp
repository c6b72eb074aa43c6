/*
 * Exposes url and OpenUrl by name to the class binder, and hands url unchanged to the application.
 */
#include "language_sound/open_url.h"

#include "engine/core/world.h"

namespace starbore {

ENGINE_DEFINE_CLASS(OpenURL)
void OpenURL::Bind(engine::ClassBinder<OpenURL>& bind) {
  bind.Field("url", &OpenURL::url).Method("OpenUrl", &OpenURL::OpenUrl);
}

void OpenURL::OpenUrl() {
  world().application().OpenUrl(url);
}

}  // namespace starbore

/*
 * Wraps SDL's clipboard, link and locale calls, turning its zero-for-success results into true.
 */
#include "platform/sdl/desktop_services.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace platform::sdl {

bool CopyToClipboard(const std::string& text) {
  return SDL_SetClipboardText(text.c_str()) == 0;
}

bool OpenInBrowser(const std::string& url) {
  return SDL_OpenURL(url.c_str()) == 0;
}

std::string PreferredLanguage() {
  std::string language = "English";
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    // Only the language code is compared, so the country makes no difference.
    if (locales[0].language && std::strcmp(locales[0].language, "ru") == 0)
      language = "Russian";
    SDL_free(locales);
  }
  return language;
}

}  // namespace platform::sdl

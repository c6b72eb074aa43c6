// The browser build's entry point: starts the game and hands the page's frames to it.
#include "app/web_game.h"

int main() {
  return starbore::StartWebGame() ? 0 : 1;
}

/*
 * Holds three fixed tables of sentences and hands out one row in the stored language. Each public
 * method chooses a table and leaves the range check and the language choice to one shared
 * template, so all three treat a bad row or an unknown language alike. The tables are
 * function-local statics, built at the first call that needs them. The versions bound by name take
 * the preference store from the calling world and return copies, while the C++ methods return
 * references.
 */
#include "language_sound/langs.h"

#include <array>

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"

namespace starbore {
namespace {

// One table in both languages, where the same index must hold the same sentence. N fixes the
// length of both arrays: a row too many does not compile, but a row too few does, and leaves an
// empty string at the end.
template <std::size_t N>
struct TablePair {
  std::array<std::string, N> ru;
  std::array<std::string, N> en;
};

// Built on first use and never changed; callers get references into them.
const TablePair<18>& General() {
  // Callers ask by position, so a new row belongs at the end, with N raised; inserting one earlier
  // would shift every later sentence. Adjacent literals without a comma join into one row: the
  // connection notice is split over two source lines yet is only row 4. A comma lost between two
  // rows would join them in the same way, move the later rows up by one and leave row 17 empty,
  // without a compile error.
  static const TablePair<18> tables{
      {
          "Успей пройти чекпоинт вовремя",
          "Решай примеры, чтобы пройти барьеры",
          "Ускорение после столкновения в режиме «MAIN»: ",
          "Недостаточно алмазов для совершения покупки.",
          "Обнаружена проблема с Вашим интернет соединением. Пожалуйста, проверьте наличие "
          "доступа в интернет и возвращайтесь!",
          "ПРОДОЛЖИТЬ",
          "ЗАВЕРШИТЬ",
          "Поверни телефон, или наклони землю, чтобы управлять шаром!",
          "Реши пример и направь шар в вариант с правильным ответом или заплачь!",
          "Доберись до чекпоинта вовремя, если не слабак!",
          "Не забудь зайти в игру и забрать свой бонус",
          "Kolvaro ждёт тебя!",
          "Тебе нравится наша игра? \nМы будем очень благодарны, если ты оценишь нашу игру и "
          "оставишь отзыв!",
          "Оценить!",
          "Сможешь ли ты пройти все 60 чекпоинтов?",
          "Не отрывая палец, потяните ползунок в правильном направлении, чтобы управлять шаром.",
          "Постарайтесь уклоняться от препятствий. Столкновение с ними снимает у вас время.",
          "Успейте до чекпоинта, пока не закончится время.",
      },
      {
          "Have time to pass the checkpoint on time",
          "Solve examples to pass barriers.",
          "Acceleration after a collision in «MAIN» mode: ",
          "Not enough diamonds to make a purchase.",
          "An issue with your Internet connection has been discovered. Please check for Internet "
          "access and come back!",
          "CONTINUE",
          "TO COMPLETE",
          "Turn the phone, or tilt the ground to control the ball!",
          "Solve an example and direct the ball to the option with the right answer or cry!",
          "Get to the checkpoint in time, if not for a weakling!",
          "Don't forget to come into the game and pick up your bonus",
          "Kolvaro is waiting for you!",
          "Do you like our game? \nWe would be very grateful if you appreciated our game and left "
          "feedback!",
          "Rate us!",
          "Can you pass all 60 checkpoints?",
          "Without tearing your finger off, pull the slider in the right direction to control the "
          "ball.",
          "You need to evade obstacles. The collision relieves you time.",
          "Hurry up to the checkpoint before the time runs out.",
      }};
  return tables;
}

// The rows climb from faint praise at 0 to the strongest at 7, so their order carries meaning and
// must stay the same in both languages.
const TablePair<8>& Messages() {
  static const TablePair<8> tables{
      {
          "Неплохо! Для новичка!",
          "В тебе есть потенциал! Но нужен и результат!",
          "Есть проблески надежды. Надежды на будущий успех.",
          "Хороший результат, но ты можешь больше!",
          "Мы гордимся тобой, ты действительно хорош!",
          "Делать то, что для других невозможно - это гений. Ты - гений!",
          "Гении лучшие среди равных, а ты - ЕДИНСТВЕННЫЙ!",
          "ТЫ И ЕСТЬ БЕЗУМИЕ!",
      },
      {
          "Not bad! For a beginner!",
          "There's potential in you! But we also need the result!",
          "There are glimmers of hope. Hopes for future success.",
          "Good result, but you can do more!",
          "We are proud of you, you are really good!",
          "Doing what's impossible for others is a genius. You are a genius!",
          "Geniuses are the best among equals, and you are the ONLY one!",
          "YOU ARE THE MADNESS!",
      }};
  return tables;
}

const TablePair<8>& InfoBall() {
  // Eight separate rows, one per ball of the shop, though they read the same today.
  static const TablePair<8> tables{
      {"Ускорение", "Ускорение", "Ускорение", "Ускорение", "Ускорение", "Ускорение", "Ускорение",
       "Ускорение"},
      {"Acceleration", "Acceleration", "Acceleration", "Acceleration", "Acceleration",
       "Acceleration", "Acceleration", "Acceleration"}};
  return tables;
}

// The references returned point into static storage, either a table or the shared empty string, so
// they stay valid after the call and after a language change. A caller that keeps one keeps the
// old language's sentence, though, and has to ask again to get the new one.
template <std::size_t N>
const std::string& Pick(const TablePair<N>& tables, const engine::PreferenceStore& prefs, int str) {
  // Static because the function returns a reference, which a local string would leave dangling.
  static const std::string none;
  // The sign is tested before the cast to an unsigned type. With N of 18, rows 0 to 17 pass, while
  // -1 and 18 give the empty string.
  if (str < 0 || static_cast<std::size_t>(str) >= N)
    return none;
  const std::string language = prefs.GetString("Language");
  if (language == "RUS")
    return tables.ru[static_cast<std::size_t>(str)];
  if (language == "ENG")
    return tables.en[static_cast<std::size_t>(str)];
  // There is no fallback language here, unlike Localization::DataAcquisition, which answers in
  // English for anything but "RUS".
  return none;
}

}  // namespace

ENGINE_DEFINE_CLASS(Langs)
void Langs::Bind(engine::ClassBinder<Langs>& bind) {
  // The unary plus turns each lambda into a plain function pointer. The std::string return type
  // copies the sentence, so a caller by name holds no reference into the tables.
  bind.StaticMethodInWorld(
          "Lang",
          +[](engine::World& world, int str) -> std::string { return Lang(world.prefs(), str); })
      .StaticMethodInWorld(
          "LangMessage",
          +[](engine::World& world, int str) -> std::string {
            return LangMessage(world.prefs(), str);
          })
      .StaticMethodInWorld(
          "LangInfoBall", +[](engine::World& world, int str) -> std::string {
            return LangInfoBall(world.prefs(), str);
          });
}

const std::string& Langs::Lang(const engine::PreferenceStore& prefs, int str) {
  return Pick(General(), prefs, str);
}

const std::string& Langs::LangMessage(const engine::PreferenceStore& prefs, int str) {
  return Pick(Messages(), prefs, str);
}

const std::string& Langs::LangInfoBall(const engine::PreferenceStore& prefs, int str) {
  return Pick(InfoBall(), prefs, str);
}

}  // namespace starbore

/*
 * Turns a text resource into static tables and fills labels from them by name. Awake loads and
 * parses the text; after that a LocalizationForText looks up its name in the stored language and
 * writes the result to the label beside it. The tables are shared by the whole program and run in
 * parallel, so one index means the same source line in each. ChangeLanguage only refills labels,
 * so the new language must be stored before it is called.
 */
#include "language_sound/localization.h"

#include <cstddef>
#include <optional>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/label.h"

namespace starbore {
namespace {

// Characters, not bytes: a line of one Cyrillic letter is one character long.
std::size_t CodePoints(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) {
    // In UTF-8 every byte after a character's first has the form 10xxxxxx, so only the other bytes
    // are counted.
    if ((static_cast<unsigned char>(c) & 0xc0) != 0x80)
      ++count;
  }
  return count;
}

// The field without its first bracketed remark; nothing when it has no "(" with a ")" after it.
std::optional<std::string> WithoutRemark(std::string_view field) {
  const std::size_t open = field.find('(');
  const std::size_t close = field.find(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open)
    return std::nullopt;
  // Only the first pair goes: "a(b)c(d)" becomes "ac(d)".
  std::string kept(field.substr(0, open));
  kept.append(field.substr(close + 1));
  return kept;
}

}  // namespace

std::vector<std::string> Localization::LocalizationText;
std::vector<std::string> Localization::Name;
std::vector<std::string> Localization::RUS;
std::vector<std::string> Localization::ENG;

ENGINE_DEFINE_CLASS(Localization)
void Localization::Bind(engine::ClassBinder<Localization>& bind) {
  bind.Field("TextResource", &Localization::TextResource)
      .StaticField("LocalizationText", &Localization::LocalizationText)
      .StaticField("Name", &Localization::Name)
      .StaticField("RUS", &Localization::RUS)
      .StaticField("ENG", &Localization::ENG)
      .StaticMethod("DataAcquisition", &Localization::DataAcquisition)
      .StaticMethod("ChangeLanguage", &Localization::ChangeLanguage);
}

// Empties all four together, since lookups index RUS and ENG with a position found in Name.
void Localization::ResetStatics() {
  LocalizationText.clear();
  Name.clear();
  RUS.clear();
  ENG.clear();
}

void Localization::Awake() {
  std::optional<std::string> text = world().resources().LoadText(kResource);
  if (!text) {
    world().log().Write(std::string("Localization: no resource \"") + kResource +
                        "\"; name-keyed labels stay empty");
  }
  // A missing resource is parsed as empty text, which gives one blank line and tables of length 1,
  // so every lookup returns an empty string.
  TextResource = text.value_or("");
  Parse(TextResource, world().log());
}

void Localization::Parse(std::string_view text, const engine::Log& log) {
  LocalizationText.clear();
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    // On the last line end is npos; the huge length that results is cut by substr to what remains.
    // Text ending in a newline therefore gives one more, empty line.
    LocalizationText.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos)
      break;
    start = end + 1;
  }
  const std::size_t lines = LocalizationText.size();
  // Sized for every line up front, so skipped lines keep empty entries and the indexes stay
  // aligned with the source.
  Name.assign(lines, {});
  RUS.assign(lines, {});
  ENG.assign(lines, {});
  for (std::size_t i = 0; i < lines; ++i) {
    const std::string_view line = LocalizationText[i];
    // Blank lines are passed over without a log line, including one that holds just a carriage
    // return.
    if (CodePoints(line) < 2)
      continue;
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
      const std::size_t star = line.find('*', start);
      fields.push_back(line.substr(start, star - start));
      if (star == std::string_view::npos)
        break;
      start = star + 1;
    }
    std::string fault;
    if (fields.size() < 3)
      fault = "has " + std::to_string(fields.size()) + " of its 3 fields";
    // "Play(a)*Играть(b)*Play(c)" yields the name "Play" and the texts "Играть" and "Play". Fields
    // after the third are ignored, and only the first fault found is reported.
    std::optional<std::string> cut[3];
    for (std::size_t f = 0; f < 3 && f < fields.size(); ++f) {
      cut[f] = WithoutRemark(fields[f]);
      if (!cut[f] && fault.empty())
        fault = "has a field without a \"(\" and a later \")\": \"" + std::string(fields[f]) + "\"";
    }
    if (!fault.empty()) {
      // The entry stays findable by its name and shows nothing, so one bad line shows as one
      // empty label rather than as the fallback text.
      Name[i] = cut[0].value_or(std::string(fields[0]));
      log.Write("Localization: line " + std::to_string(i) + " of " + kResource + " " + fault +
                "; its texts are empty");
      continue;
    }
    Name[i] = std::move(*cut[0]);
    RUS[i] = std::move(*cut[1]);
    ENG[i] = std::move(*cut[2]);
  }
}

std::string Localization::DataAcquisition(const std::string& NameVariable,
                                          const std::string& NeedLanguage) {
  // A name that is not found keeps index 0 and so gets the first line's texts. Blank entries never
  // match, so asking for an empty name ends there too.
  std::size_t index = 0;
  for (std::size_t i = 0; i < Name.size(); ++i) {
    if (!Name[i].empty() && Name[i] == NameVariable) {
      index = i;
      break;
    }
  }
  // No resource loaded: nothing at the fallback index either.
  if (index >= Name.size())
    return {};
  return NeedLanguage == "RUS" ? RUS[index] : ENG[index];
}

void Localization::ChangeLanguage(const engine::Ref<engine::Object>& ParentGo) {
  engine::Object* parent = ParentGo.get();
  if (!parent)
    return;
  // Inactive children are included, so a closed panel already has the new language when it opens.
  for (LocalizationForText* label :
       parent->GetComponentsInChildren<LocalizationForText>(/*include_inactive=*/true)) {
    label->Fill();
  }
}

ENGINE_DEFINE_CLASS(LocalizationForText)
void LocalizationForText::Bind(engine::ClassBinder<LocalizationForText>& bind) {
  bind.Field("Name", &LocalizationForText::Name).Method("Fill", &LocalizationForText::Fill);
}

void LocalizationForText::Fill() {
  // The object's name is kept as the key from the first fill on, so renaming the object later does
  // not change the text.
  if (Name.empty())
    Name = object().name();
  const std::string text =
      Localization::DataAcquisition(Name, world().prefs().GetString("Language"));
  if (auto* label = GetComponent<engine::Label>())
    label->SetText(text);
}

}  // namespace starbore

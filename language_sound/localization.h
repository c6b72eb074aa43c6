// Name-keyed interface texts: `Localization` loads the resource "Localization/LocalizationUI"
// into three parallel tables (entry names, Russian, English) that outlive scene switches, and
// `LocalizationForText` fills a label from the entry it names in the stored language.
//
// The resource's format, one entry a line (lines end at a line feed only, so a carriage return
// stays at the end of the last field):
//
//   Name(remark)*Russian text(remark)*English text(remark)
//
// Each field's first bracketed span, "(" through the first ")", is cut out; nothing is trimmed.
// Fields past the third are ignored. A line shorter than two characters is skipped but keeps its
// index. Line 0 is the fallback: a name no line carries shows line 0's text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/class_binder.h"
#include "engine/core/log.h"

namespace starbore {

class Localization final : public engine::Behaviour {
  ENGINE_CLASS(Localization, engine::Behaviour)
 public:
  static constexpr const char* kResource = "Localization/LocalizationUI";

  std::string TextResource;  // the resource as loaded

  // One element per line of the resource; skipped lines hold empty strings.
  static std::vector<std::string> LocalizationText;
  static std::vector<std::string> Name;
  static std::vector<std::string> RUS;
  static std::vector<std::string> ENG;

  // The text of entry `NameVariable`: Russian for "RUS", English for any other code. An empty
  // name never matches (skipped lines hold one).
  static std::string DataAcquisition(const std::string& NameVariable,
                                     const std::string& NeedLanguage);
  // Fills every name-keyed label on `ParentGo` and below it again, inactive ones included.
  static void ChangeLanguage(const engine::Ref<engine::Object>& ParentGo);

  // Replaces the tables with those of `text`. A malformed line (fewer than three fields, or a
  // field without a "(" and a later ")") keeps its name and gets empty texts, with one line in
  // `log` for each such line; the other lines load as written.
  static void Parse(std::string_view text, const engine::Log& log);

  void Awake() override;
  static void ResetStatics();
};

// A label that shows the localization entry `Name` (its object's name when empty), filled when
// it starts and again by Localization::ChangeLanguage.
class LocalizationForText final : public engine::Behaviour {
  ENGINE_CLASS(LocalizationForText, engine::Behaviour)
 public:
  std::string Name;

  void Fill();
  void Start() override { Fill(); }
};

}  // namespace starbore

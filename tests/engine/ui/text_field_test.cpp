// Typing into a text field: what reaches its text, how editing starts and ends, and what the
// platform is told about the keyboard meanwhile.
#include "engine/ui/text_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_classes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/test_world.h"

namespace engine::testing {
namespace {

// A text field holding Ann, with its label on a child object; each finished edit adds its text to
// ended. The field is 600 x 100 around (540, 960), so it covers x 240 to 840 and y 910 to 1010:
// (560, 960) is on it and (100, 100) is not.
struct TextFieldTest : ::testing::Test {
  void SetUp() override {
    RegisterEngineClasses();
    world->screen().SetSize(1080, 1920);
    Object& canvas = world->CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<CanvasScaler>();
    Object& box = world->CreateObject("Field", &canvas);
    auto& rect = box.AddComponent<RectTransform>();
    rect.layout.anchor_min = rect.layout.anchor_max = {0, 0};
    rect.layout.anchored_position = {540, 960};
    rect.layout.size_delta = {600, 100};
    box.AddComponent<Image>();
    Object& text = world->CreateObject("Text", &box);
    text.AddComponent<RectTransform>();
    label = &text.AddComponent<Label>();
    field = &box.AddComponent<TextField>();
    field->label = label;
    field->max_characters = 5;
    field->on_end_edit.AddListener(
        [this](const Value& value) { ended.push_back(*value.As<std::string>()); });
    field->SetTextWithoutNotify("Ann");
    world.Frames(1);
  }
  void Click(Vec2 at) {
    world->input().PointerDown(at);
    world.Frames(1);
    world->input().PointerUp(at);
    world.Frames(1);
  }
  // One frame's typing, as a platform hands it over.
  void Type(std::string_view text, int erases = 0) {
    // Erases go in first: an erase sent after text in the same frame would take back that text
    // instead of what the field already holds. One erase and then a turns Ann into An, then Ana.
    for (int i = 0; i < erases; ++i)
      world->input().EraseText();
    world->input().TypeText(text);
    world.Frames(1);
  }

  TestWorld world;
  TextField* field = nullptr;
  Label* label = nullptr;
  std::vector<std::string> ended;
};

TEST_F(TextFieldTest, APressStartsEditingAndTheKeyboardTypesIntoIt) {
  EXPECT_FALSE(world->input().text_entry());
  world->input().TypeText("x");
  world.Frames(1);
  EXPECT_EQ(field->text(), "Ann") << "nothing is typed before editing starts";

  Click({540, 960});
  ASSERT_TRUE(field->editing());
  EXPECT_TRUE(world->input().text_entry()) << "the platform hands keys over as text";
  EXPECT_FALSE(label->rich_text) << "a name like <b> is shown as it is";
  // The bar marks the typing position; it is drawn in the label and is no part of the field's
  // text.
  EXPECT_EQ(label->text, "Ann|");
  Type("a", 1);
  EXPECT_EQ(field->text(), "Ana");
  // Two letters of two bytes each: both erased whole, then the limit of five characters holds.
  Type("ёж");
  // The limit counts characters, not bytes: this is five characters but seven bytes.
  EXPECT_EQ(field->text(), "Anaёж");
  Type("z");
  EXPECT_EQ(field->text(), "Anaёж") << "past the limit nothing more is taken";
  Type("", 2);
  EXPECT_EQ(field->text(), "Ana");
  // The field holds three characters, so the last two erases find nothing and change nothing.
  Type("", 5);
  EXPECT_EQ(label->text, "|") << "no placeholder while editing";
  Type("Ana");
  Type("\t\x7f");
  EXPECT_EQ(field->text(), "Ana") << "control characters never enter the text";
  EXPECT_TRUE(ended.empty());

  world->input().EndTextEntry(true);
  world.Frames(1);
  EXPECT_FALSE(field->editing());
  EXPECT_FALSE(world->input().text_entry());
  EXPECT_EQ(label->text, "Ana");
  EXPECT_EQ(ended, std::vector<std::string>{"Ana"});
  field->placeholder = "Name";
  field->SetTextWithoutNotify("");
  // No frame runs in between: setting the text refreshes the label at once.
  EXPECT_EQ(label->text, "Name") << "an empty field shows its placeholder";
}

TEST_F(TextFieldTest, EscPutsBackAndAPressElsewhereOrAClosedWindowKeeps) {
  struct Case {
    const char* name;
    std::function<void(TextFieldTest&)> end;
    const char* kept;
  };
  // Esc restores the text from before the edit and the other two keep what was typed, but each
  // ends the edit once and reports the text it leaves.
  const Case cases[] = {
      {"Esc",
       [](TextFieldTest& t) {
         t.world->input().EndTextEntry(false);
         t.world.Frames(1);
       },
       "Ann"},
      {"a press elsewhere",
       [](TextFieldTest& t) {
         t.Click({100, 100});
       },
       "Annie"},
      {"the window closing", [](TextFieldTest& t) { t.field->object().SetActive(false); }, "Annie"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The closing case leaves the field inactive; this undoes it, so the cases can come in any
    // order.
    field->object().SetActive(true);
    field->SetTextWithoutNotify("Ann");
    ended.clear();
    Click({540, 960});
    Type("ie");
    Click({560, 960});
    EXPECT_TRUE(field->editing()) << "a press on the field itself goes on editing";
    c.end(*this);
    // The closing case runs no frame, so the edit has to end inside SetActive itself.
    EXPECT_FALSE(field->editing());
    EXPECT_FALSE(world->input().text_entry());
    EXPECT_EQ(field->text(), c.kept);
    EXPECT_EQ(ended, std::vector<std::string>{c.kept});
  }
}

TEST(InputTextTest, TypedTextLastsOneFrameAndIsNeverCut) {
  Input input;
  input.TypeText("ab");
  input.EraseText();
  input.TypeText(std::string(Input::kMaxTypedBytes, 'x'));  // would pass the limit: dropped
  // Sample hands over what has gathered since the last one and starts afresh. The erase took the b
  // of ab, which uses it up, so no erase is passed on; the oversized text is dropped whole rather
  // than shortened.
  input.Sample();
  EXPECT_EQ(input.typed_text(), "a") << "an erase takes back what this frame typed first";
  EXPECT_EQ(input.text_erases(), 0);
  // Nothing is typed in this frame, so the erase is passed on for a field to apply to the text it
  // already holds.
  input.EraseText();
  input.EndTextEntry(false);
  input.EndTextEntry(true);
  input.Sample();
  EXPECT_EQ(input.typed_text(), "");
  EXPECT_EQ(input.text_erases(), 1);
  EXPECT_EQ(input.text_end(), Input::TextEnd::kPutBack) << "the first end counts";
  input.Sample();
  EXPECT_EQ(input.text_erases(), 0);
  EXPECT_EQ(input.text_end(), Input::TextEnd::kNone);
}

}  // namespace
}  // namespace engine::testing

// Finds components by the name of their class or of any class it derives from, so a test can
// name a component as the game's design does without the class being registered.
#pragma once

#include <string_view>
#include <vector>

namespace engine {
class Component;
struct ClassInfo;
class Object;
}  // namespace engine

namespace platform::headless {

bool ClassIsNamed(const engine::ClassInfo& cls, std::string_view class_name);

// The first component on `object` of that class, or null.
engine::Component* FindComponentNamed(const engine::Object& object, std::string_view class_name);

// Every component of that class on `object` and below it, inactive objects included, in tree order.
void CollectComponentsNamed(const engine::Object& object, std::string_view class_name,
                            std::vector<engine::Component*>& out);

}  // namespace platform::headless

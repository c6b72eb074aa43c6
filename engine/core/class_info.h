// Run-time description of a component class: its name, base, factory, the fields that scene data,
// the harness and copies read and write by name, and the methods that delayed calls, interface
// bindings and the harness call by name. Each class fills its table in one Bind() function next to
// its declaration (see class_binder.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.h"

namespace engine {

class Component;
class Tracked;
class World;

// Maps a reference inside a template to its counterpart inside the copy (or itself).
using RemapFn = std::function<Tracked*(Tracked*)>;

// Type names are produced on request: a class may refer to its own type in its fields.
using TypeNameFn = std::string (*)();

struct FieldInfo {
  std::string name;
  TypeNameFn type_name = nullptr;
  bool is_static = false;
  // `self` is ignored for static fields.
  std::function<Value(const Component* self)> get;
  // Returns an empty string on success, else a one-line reason; the field is unchanged then.
  std::function<std::string(Component* self, const Value& value, World& world)> set;
  // Points references into a template at the copy's own objects; empty for plain values.
  std::function<void(Component* self, const RemapFn& remap)> remap;
};

struct MethodInfo {
  std::string name;
  std::vector<TypeNameFn> parameter_types;
  bool is_static = false;
  // Returns the result (null for void); on bad arguments sets `error` and changes nothing.
  std::function<Value(Component* self, std::span<const Value> args, World& world,
                      std::string& error)>
      call;
};

// Which lifecycle steps a class overrides, so the world only calls those it must.
enum Hook : std::uint32_t {
  kHookAwake = 1 << 0,
  kHookOnEnable = 1 << 1,
  kHookOnDisable = 1 << 2,
  kHookStart = 1 << 3,
  kHookFixedUpdate = 1 << 4,
  kHookUpdate = 1 << 5,
  kHookLateUpdate = 1 << 6,
  kHookTriggerEnter = 1 << 7,
  kHookTriggerExit = 1 << 8,
  kHookApplicationPause = 1 << 9,
  kHookOnDestroy = 1 << 10,
  kHookOnGui = 1 << 11,
};

struct ClassInfo {
  std::string name;
  const ClassInfo* base = nullptr;
  std::uint32_t hooks = 0;
  std::function<std::unique_ptr<Component>()> create;                 // empty for abstract classes
  std::function<std::unique_ptr<Component>(const Component&)> clone;  // empty: not copyable
  // Makes an existing component of this class what `clone` makes of the second; empty when the
  // class cannot be reset in place.
  std::function<void(Component&, const Component&)> assign;
  std::function<void()> reset_statics;  // empty: no static state
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  bool IsA(const ClassInfo& other) const;
  // Searches this class, then its bases.
  const FieldInfo* FindField(std::string_view field_name) const;
  // The method of that name taking `arity` arguments; arity -1 takes the first of that name.
  const MethodInfo* FindMethod(std::string_view method_name, int arity = -1) const;
};

// Every class that scene data or the harness may name. Modules add their classes once at start
// (RegisterEngineClasses, RegisterGameClasses); the table is process-wide and never shrinks.
class ClassRegistry {
 public:
  static void Add(const ClassInfo& info);
  static const ClassInfo* Find(std::string_view name);
  static const std::vector<const ClassInfo*>& All();
};

}  // namespace engine

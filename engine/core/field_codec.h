// How each field type converts to and from a Value. Scene data, the harness and bound method
// arguments all go through these, so a field type that has no codec cannot be bound.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/class_info.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/value.h"

namespace engine {

// Lets the resource codec below reach the assets of a world.
Assets& AssetsOf(World& world);

// Left undefined, so that using a type without a specialization fails to compile. Each codec has
// TypeName, Encode and Decode. Decode returns an empty string on success and otherwise a message,
// in which case `out` keeps its old value. Codecs that can hold references also have Remap.
template <class T>
struct FieldCodec;

// Strict on purpose of type: a number such as 1 is an error, not true.
template <>
struct FieldCodec<bool> {
  static std::string TypeName() { return "bool"; }
  static Value Encode(bool v) { return v; }
  static std::string Decode(const Value& v, bool& out, World&) {
    if (const bool* b = v.As<bool>()) {
      out = *b;
      return {};
    }
    return std::string("expected a bool, got ") + v.KindName();
  }
};

namespace detail {
// Takes whole numbers held either as integers or as doubles, so 3.0 decodes to 3 while 3.5 is an
// error. `out` is written only after the checks have passed.
template <class Int>
std::string DecodeInteger(const Value& v, Int& out) {
  double number;
  if (const std::int64_t* i = v.As<std::int64_t>()) {
    number = static_cast<double>(*i);
    // Compared at 64 bits, before the narrowing cast: 2147483648 for a 32-bit int is reported
    // instead of wrapping round to a negative number.
    if (*i < std::numeric_limits<Int>::min() || *i > std::numeric_limits<Int>::max()) {
      return "integer out of range";
    }
    out = static_cast<Int>(*i);
    return {};
  }
  if (const double* d = v.As<double>()) {
    number = *d;
    // NaN fails the first test because it differs from everything, itself included; an infinity
    // equals its own floor, so it needs the second.
    if (number != std::floor(number) || !std::isfinite(number)) {
      return "expected an integer, got " + std::to_string(number);
    }
    if (number < static_cast<double>(std::numeric_limits<Int>::min()) ||
        number > static_cast<double>(std::numeric_limits<Int>::max())) {
      return "integer out of range";
    }
    out = static_cast<Int>(number);
    return {};
  }
  return std::string("expected an int, got ") + v.KindName();
}

// Whole numbers are accepted as well, so a 2 in the data fills a float field with 2.0. The cast to
// Real may round, and no range is checked.
template <class Real>
std::string DecodeReal(const Value& v, Real& out) {
  if (const double* d = v.As<double>()) {
    out = static_cast<Real>(*d);
    return {};
  }
  if (const std::int64_t* i = v.As<std::int64_t>()) {
    out = static_cast<Real>(*i);
    return {};
  }
  return std::string("expected a float, got ") + v.KindName();
}
}  // namespace detail

template <>
struct FieldCodec<int> {
  static std::string TypeName() { return "int"; }
  static Value Encode(int v) { return v; }
  static std::string Decode(const Value& v, int& out, World&) {
    return detail::DecodeInteger(v, out);
  }
};

template <>
struct FieldCodec<long> {
  static std::string TypeName() { return "long"; }
  // Stored with 64 bits whatever the width of long; Decode checks against the limits of long
  // itself, so where it has 32 bits a larger number is refused.
  static Value Encode(long v) { return static_cast<std::int64_t>(v); }
  static std::string Decode(const Value& v, long& out, World&) {
    return detail::DecodeInteger(v, out);
  }
};

// std::int64_t is long on 64-bit Linux but long long in the browser build (wasm32, where long
// has 32 bits); both read and write as the same whole numbers.
template <>
struct FieldCodec<long long> {
  static std::string TypeName() { return "long"; }
  static Value Encode(long long v) { return static_cast<std::int64_t>(v); }
  static std::string Decode(const Value& v, long long& out, World&) {
    return detail::DecodeInteger(v, out);
  }
};

template <>
struct FieldCodec<float> {
  static std::string TypeName() { return "float"; }
  static Value Encode(float v) { return v; }
  static std::string Decode(const Value& v, float& out, World&) {
    return detail::DecodeReal(v, out);
  }
};

template <>
struct FieldCodec<double> {
  static std::string TypeName() { return "double"; }
  static Value Encode(double v) { return v; }
  static std::string Decode(const Value& v, double& out, World&) {
    return detail::DecodeReal(v, out);
  }
};

// Only a string value is accepted: numbers are not turned into text, and null is an error, not an
// empty string.
template <>
struct FieldCodec<std::string> {
  static std::string TypeName() { return "string"; }
  static Value Encode(const std::string& v) { return v; }
  static std::string Decode(const Value& v, std::string& out, World&) {
    if (const std::string* s = v.As<std::string>()) {
      out = *s;
      return {};
    }
    return std::string("expected a string, got ") + v.KindName();
  }
};

// Method parameters only: the view lives as long as the call's argument list.
template <>
struct FieldCodec<std::string_view> {
  static std::string TypeName() { return "string"; }
  static Value Encode(std::string_view v) { return std::string(v); }
  static std::string Decode(const Value& v, std::string_view& out, World&) {
    if (const std::string* s = v.As<std::string>()) {
      // No text is copied: the view points into the string inside `v`, which must stay alive and
      // unchanged while the view is used.
      out = *s;
      return {};
    }
    return std::string("expected a string, got ") + v.KindName();
  }
};

// Shared body for small types that a Value holds directly; the specializations below add just
// their type name. The kind must match exactly, so a Vec2 is not widened to a Vec3.
template <class Plain>
struct PlainCodec {
  static Value Encode(Plain v) { return v; }
  static std::string Decode(const Value& v, Plain& out, World&) {
    if (const Plain* p = v.As<Plain>()) {
      out = *p;
      return {};
    }
    // A default value is built here only to ask for the name of its kind.
    return std::string("expected a ") + Value(Plain{}).KindName() + ", got " + v.KindName();
  }
};
template <>
struct FieldCodec<Vec2> : PlainCodec<Vec2> {
  static std::string TypeName() { return "vec2"; }
};
template <>
struct FieldCodec<Vec3> : PlainCodec<Vec3> {
  static std::string TypeName() { return "vec3"; }
};
template <>
struct FieldCodec<Color> : PlainCodec<Color> {
  static std::string TypeName() { return "colour"; }
};

// References to objects or to a component on an object: set from an object, read as its object.
template <class T>
struct FieldCodec<Ref<T>> {
  static std::string TypeName() {
    if constexpr (std::is_same_v<T, Object>) {
      return "object";
    } else {
      // For a component this is its registered class name, which the message for a missing
      // component in Decode also uses.
      return T::StaticClass().name;
    }
  }
  static Value Encode(const Ref<T>& ref) {
    // A reference whose target was destroyed resolves to null here, so it is written as null and
    // not as a stale object.
    T* target = ref.get();
    if (!target)
      return nullptr;
    if constexpr (std::is_same_v<T, Object>) {
      return ObjectValue{target};
    } else {
      // Only the object is recorded, not which component was meant; Decode finds the component
      // again from T.
      return ObjectValue{&target->object()};
    }
  }
  static std::string Decode(const Value& v, Ref<T>& out, World&) {
    if (v.IsNull()) {
      out = nullptr;
      return {};
    }
    const ObjectValue* ov = v.As<ObjectValue>();
    if (!ov)
      return std::string("expected an object, got ") + v.KindName();
    // An ObjectValue may itself hold no object; it clears the reference just as a null value does.
    if (!ov->object) {
      out = nullptr;
      return {};
    }
    if constexpr (std::is_same_v<T, Object>) {
      out = ov->object;
    } else {
      // The object must carry a T. Without one this is an error and the old reference stays, so a
      // wrong object in the data does not quietly become null.
      T* component = ov->object->GetComponent<T>();
      if (!component)
        return "object " + ov->object->name() + " has no " + TypeName();
      out = component;
    }
    return {};
  }
  // Redirects a live reference to whatever `remap` returns for its target; null and dead
  // references are left alone. The downcast is unchecked, so `remap` has to give back a T or null.
  static void Remap(Ref<T>& ref, const RemapFn& remap) {
    if (T* target = ref.get())
      ref = static_cast<T*>(remap(target));
  }
};

// An object handed to or returned by a bound method (fields hold Ref<Object> instead, which
// notices when its object is removed).
template <>
struct FieldCodec<Object*> {
  static std::string TypeName() { return "object"; }
  static Value Encode(Object* object) {
    if (!object)
      return nullptr;
    return ObjectValue{object};
  }
  static std::string Decode(const Value& v, Object*& out, World&) {
    if (v.IsNull()) {
      out = nullptr;
      return {};
    }
    const ObjectValue* ov = v.As<ObjectValue>();
    if (!ov)
      return std::string("expected an object, got ") + v.KindName();
    // May be null, when the ObjectValue holds no object. The result is a raw pointer that does not
    // notice the object's removal.
    out = ov->object;
    return {};
  }
};

// Shared named resources (clips, sprites, materials): set and read by name.
template <class T>
struct FieldCodec<std::shared_ptr<T>> {
  using Asset = std::remove_const_t<T>;
  static std::string TypeName() { return "resource"; }
  static Value Encode(const std::shared_ptr<T>& asset) {
    if (!asset)
      return nullptr;
    return asset->name();
  }
  // Null and the empty name both clear the field. Any other name must be found among the world's
  // assets, or the field keeps the resource it had.
  static std::string Decode(const Value& v, std::shared_ptr<T>& out, World& world) {
    if (v.IsNull()) {
      out = nullptr;
      return {};
    }
    const std::string* name = v.As<std::string>();
    if (!name)
      return std::string("expected a resource name, got ") + v.KindName();
    if (name->empty()) {
      out = nullptr;
      return {};
    }
    // Looked up under the type without const, so a pointer to const T finds the same resource as
    // one to plain T.
    std::shared_ptr<Asset> found = AssetsOf(world).template Find<Asset>(*name);
    if (!found)
      return "no resource named " + *name;
    out = std::move(found);
    return {};
  }
};

// Holds for types whose codec has a Remap. The list and array codecs offer theirs only under this
// condition, so it carries through nesting: a list of lists of references is remappable, a list of
// ints is not.
template <class T>
concept Remappable = requires(T& t, const RemapFn& f) {
  FieldCodec<T>::Remap(t, f);
};

// Converts element by element through the codec of T, so lists nest to any depth T allows.
template <class T>
struct FieldCodec<std::vector<T>> {
  static std::string TypeName() { return "list of " + FieldCodec<T>::TypeName(); }
  static Value Encode(const std::vector<T>& list) {
    ValueList out;
    out.reserve(list.size());
    for (const T& item : list)
      out.push_back(FieldCodec<T>::Encode(item));
    return out;
  }
  static std::string Decode(const Value& v, std::vector<T>& out, World& world) {
    const ValueList* list = v.As<ValueList>();
    if (!list)
      return std::string("expected a list, got ") + v.KindName();
    // Decoded into a fresh list that replaces `out` only once every element has succeeded; a bad
    // element leaves the field as it was. The new length is that of the data, and an empty list
    // empties the field.
    std::vector<T> decoded(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
      std::string error = FieldCodec<T>::Decode((*list)[i], decoded[i], world);
      // Nested lists each put their own index in front, giving messages such as "element 1:
      // element 0: expected an int, got ...".
      if (!error.empty())
        return "element " + std::to_string(i) + ": " + error;
    }
    out = std::move(decoded);
    return {};
  }
  static void Remap(std::vector<T>& list, const RemapFn& remap) requires Remappable<T> {
    for (T& item : list)
      FieldCodec<T>::Remap(item, remap);
  }
};

// Like the list codec, but the length is part of the type: a list that is shorter or longer than N
// is refused, never padded or cut.
template <class T, std::size_t N>
struct FieldCodec<std::array<T, N>> {
  static std::string TypeName() {
    return "array of " + std::to_string(N) + " " + FieldCodec<T>::TypeName();
  }
  static Value Encode(const std::array<T, N>& items) {
    ValueList out;
    for (const T& item : items)
      out.push_back(FieldCodec<T>::Encode(item));
    return out;
  }
  static std::string Decode(const Value& v, std::array<T, N>& out, World& world) {
    const ValueList* list = v.As<ValueList>();
    if (!list || list->size() != N)
      return "expected a list of " + std::to_string(N);
    // Works on a copy, so an error at a later element does not leave the first ones changed in
    // `out`.
    std::array<T, N> decoded = out;
    for (std::size_t i = 0; i < N; ++i) {
      std::string error = FieldCodec<T>::Decode((*list)[i], decoded[i], world);
      if (!error.empty())
        return "element " + std::to_string(i) + ": " + error;
    }
    out = decoded;
    return {};
  }
  static void Remap(std::array<T, N>& items, const RemapFn& remap) requires Remappable<T> {
    for (T& item : items)
      FieldCodec<T>::Remap(item, remap);
  }
};

}  // namespace engine

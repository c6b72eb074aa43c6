// Fills a ClassInfo from one Bind() function next to each class:
//
//   class LoadScene : public engine::Behaviour {
//     ENGINE_CLASS(LoadScene, engine::Behaviour)
//    public:
//     std::string NameScene;
//     void GoScene();
//    private:
//     bool loadingLevel = false;
//   };
//
//   ENGINE_DEFINE_CLASS(LoadScene)
//   void LoadScene::Bind(engine::ClassBinder<LoadScene>& bind) {
//     bind.Field("NameScene", &LoadScene::NameScene)
//         .Field("loadingLevel", &LoadScene::loadingLevel)
//         .Method("GoScene", &LoadScene::GoScene);
//   }
//
// Bind() is a member, so private and static fields are bound the same way as public ones. A class
// of static members only, which is no component, declares ENGINE_STATIC_CLASS instead.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/behaviour.h"
#include "engine/core/class_info.h"
#include "engine/core/field_codec.h"

namespace engine {

// Gathers the table of one class in `info_`. Build is the way in: it fills what the type itself
// reveals, then lets T::Bind chain the named members. The stored closures take a plain Component
// and cast it to T without a check, so an entry that uses `self` must be given a T or a class
// derived from it.
template <class T>
class ClassBinder {
 public:
  static ClassInfo Build(const char* name) {
    ClassBinder binder;
    binder.info_.name = name;
    // Super comes from ENGINE_CLASS; a class of static members only has none, and its `base` stays
    // null. Asking for the base's table builds it first if needed, so its hooks are complete when
    // they are merged below.
    if constexpr (requires { typename T::Super; })
      binder.info_.base = &T::Super::StaticClass();
    constexpr bool kComponent = std::is_base_of_v<Component, T> && !std::is_abstract_v<T>;
    // The trait looks from outside the class, so the friendship with the binder does not count: a
    // T with a private default constructor gets no `create`.
    if constexpr (kComponent && std::is_default_constructible_v<T>) {
      binder.info_.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    }
    // Copies through T's own copy constructor. For behaviours Behaviour's constructor copies only
    // the Component part, so the copy starts neither awoken nor started.
    if constexpr (kComponent && std::is_copy_constructible_v<T>) {
      binder.info_.clone = [](const Component& from) {
        return std::unique_ptr<Component>(std::make_unique<T>(static_cast<const T&>(from)));
      };
    }
    // A class with a const or reference member can be cloned but not assigned, so it has `clone`
    // and an empty `assign`.
    if constexpr (kComponent && std::is_copy_constructible_v<T> && std::is_copy_assignable_v<T>) {
      binder.info_.assign = [](Component& to, const Component& from) {
        static_cast<T&>(to) = static_cast<const T&>(from);
      };
    }
    // The lookup also finds an inherited ResetStatics, so a subclass's table then carries its
    // base's reset.
    if constexpr (requires { T::ResetStatics(); }) {
      binder.info_.reset_statics = [] { T::ResetStatics(); };
    }
    // Steps overridden by a base count for T as well. With Update in the base (32) and Start in T
    // (8), the result is 40.
    binder.info_.hooks = (binder.info_.base ? binder.info_.base->hooks : 0) | OverriddenHooks();
    T::Bind(binder);
    // `info_` is a member, not a local variable, so without the explicit move the whole table
    // would be copied.
    return std::move(binder.info_);
  }

  // C is deduced separately from T because the address of an inherited field has the type of the
  // base that declares it. The assertion below keeps fields of unrelated classes out.
  template <class F, class C>
  ClassBinder& Field(const char* name, F C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo field;
    field.name = name;
    field.type_name = &FieldCodec<F>::TypeName;
    field.get = [member](const Component* self) {
      return FieldCodec<F>::Encode(static_cast<const T*>(self)->*member);
    };
    // Decodes straight into the member, so the rule that a failed set leaves the field unchanged
    // rests on the codec's Decode.
    field.set = [member](Component* self, const Value& value, World& world) {
      return FieldCodec<F>::Decode(value, static_cast<T*>(self)->*member, world);
    };
    // For other types `remap` stays an empty function, which must be tested before it is called.
    if constexpr (Remappable<F>) {
      field.remap = [member](Component* self, const RemapFn& remap) {
        FieldCodec<F>::Remap(static_cast<T*>(self)->*member, remap);
      };
    }
    info_.fields.push_back(std::move(field));
    return *this;
  }

  // A field read and written through accessors, for state that lives elsewhere (an audio
  // channel's voice) or must be applied when set.
  template <class R, class C, class S, class A>
  ClassBinder& Property(const char* name, R (C::*getter)() const, S (C::*setter)(A)) {
    static_assert(std::is_base_of_v<C, T>);
    using F = std::decay_t<R>;
    FieldInfo field;
    field.name = name;
    field.type_name = &FieldCodec<F>::TypeName;
    field.get = [getter](const Component* self) {
      return FieldCodec<F>::Encode((static_cast<const T*>(self)->*getter)());
    };
    field.set = [setter](Component* self, const Value& value, World& world) {
      // Decodes into a temporary first, so the setter runs only with a complete value and a bad
      // one never reaches the component.
      F decoded{};
      std::string error = FieldCodec<F>::Decode(value, decoded, world);
      if (error.empty())
        (static_cast<T*>(self)->*setter)(decoded);
      return error;
    };
    info_.fields.push_back(std::move(field));
    return *this;
  }

  // A field that can be read and never set: state the component works out (whether it is drawn).
  template <class R, class C>
  ClassBinder& ReadOnly(const char* name, R (C::*getter)() const) {
    static_assert(std::is_base_of_v<C, T>);
    using F = std::decay_t<R>;
    FieldInfo field;
    field.name = name;
    field.type_name = &FieldCodec<F>::TypeName;
    field.get = [getter](const Component* self) {
      return FieldCodec<F>::Encode((static_cast<const T*>(self)->*getter)());
    };
    // The closure outlives this call, so it owns a copy of the name instead of keeping the
    // caller's pointer.
    field.set = [name = std::string(name)](Component*, const Value&, World&) {
      return name + " is read-only";
    };
    info_.fields.push_back(std::move(field));
    return *this;
  }

  // Keeps only the pointer, so the variable must live as long as the table. The component argument
  // is ignored and may be null.
  template <class F>
  ClassBinder& StaticField(const char* name, F* variable) {
    FieldInfo field;
    field.name = name;
    field.type_name = &FieldCodec<F>::TypeName;
    field.is_static = true;
    field.get = [variable](const Component*) { return FieldCodec<F>::Encode(*variable); };
    field.set = [variable](Component*, const Value& value, World& world) {
      return FieldCodec<F>::Decode(value, *variable, world);
    };
    info_.fields.push_back(std::move(field));
    return *this;
  }

  // The arguments arrive as lvalues from the tuple in AddMethod. A method that takes a non-const
  // reference therefore changes the decoded copy, and the caller does not see it.
  template <class R, class C, class... A>
  ClassBinder& Method(const char* name, R (C::*fn)(A...)) {
    static_assert(std::is_base_of_v<C, T>);
    return AddMethod<R, A...>(name, false, [fn](Component* self, World&, auto&&... args) -> R {
      return (static_cast<T*>(self)->*fn)(std::forward<decltype(args)>(args)...);
    });
  }
  // A pointer to a const method is a type of its own and would not match the overload above.
  template <class R, class C, class... A>
  ClassBinder& Method(const char* name, R (C::*fn)(A...) const) {
    static_assert(std::is_base_of_v<C, T>);
    return AddMethod<R, A...>(name, false, [fn](Component* self, World&, auto&&... args) -> R {
      return (static_cast<const T*>(self)->*fn)(std::forward<decltype(args)>(args)...);
    });
  }
  template <class R, class... A>
  ClassBinder& StaticMethod(const char* name, R (*fn)(A...)) {
    return AddMethod<R, A...>(name, true, [fn](Component*, World&, auto&&... args) -> R {
      return fn(std::forward<decltype(args)>(args)...);
    });
  }
  // A static method that reads the world it is called in (its preference store, its clients):
  // `fn` takes that world first, then the call's arguments.
  template <class R, class... A>
  ClassBinder& StaticMethodInWorld(const char* name, R (*fn)(World&, A...)) {
    // The world is not part of A, so it is neither counted nor decoded: a function taking (World&,
    // int) is called with one argument.
    return AddMethod<R, A...>(name, true, [fn](Component*, World& world, auto&&... args) -> R {
      return fn(world, std::forward<decltype(args)>(args)...);
    });
  }

 private:
  // Finds overrides at compile time, without an object. The address of an inherited member has the
  // type of the class that declares it, so &T::Update is a Behaviour member pointer only while no
  // class between overrides it. Overloading a step's name in T makes its address ambiguous and
  // stops the build.
  static std::uint32_t OverriddenHooks() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
      return 0;
    } else {
      std::uint32_t hooks = 0;
      // A class that does not override a step names Behaviour's own member here.
      auto check = [&hooks](bool inherited, std::uint32_t hook) {
        if (!inherited)
          hooks |= hook;
      };
      check(std::is_same_v<decltype(&T::Awake), void (Behaviour::*)()>, kHookAwake);
      check(std::is_same_v<decltype(&T::OnEnable), void (Behaviour::*)()>, kHookOnEnable);
      check(std::is_same_v<decltype(&T::OnDisable), void (Behaviour::*)()>, kHookOnDisable);
      check(std::is_same_v<decltype(&T::Start), void (Behaviour::*)()>, kHookStart);
      check(std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>, kHookFixedUpdate);
      check(std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>, kHookUpdate);
      check(std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>, kHookLateUpdate);
      check(std::is_same_v<decltype(&T::OnTriggerEnter), void (Behaviour::*)(Collider&)>,
            kHookTriggerEnter);
      check(std::is_same_v<decltype(&T::OnTriggerExit), void (Behaviour::*)(Collider&)>,
            kHookTriggerExit);
      check(std::is_same_v<decltype(&T::OnApplicationPause), void (Behaviour::*)(bool)>,
            kHookApplicationPause);
      check(std::is_same_v<decltype(&T::OnDestroy), void (Behaviour::*)()>, kHookOnDestroy);
      check(std::is_same_v<decltype(&T::OnGui), void (Behaviour::*)(ImmediateUi&)>, kHookOnGui);
      return hooks;
    }
  }

  // The common path of the four method binders. `call` hides how the function is reached; this
  // part checks the count, decodes the arguments, makes the call and encodes the result.
  template <class R, class... A, class Call>
  ClassBinder& AddMethod(const char* name, bool is_static, Call call) {
    MethodInfo method;
    method.name = name;
    method.is_static = is_static;
    (method.parameter_types.push_back(&FieldCodec<std::decay_t<A>>::TypeName), ...);
    method.call = [call](Component* self, std::span<const Value> args, World& world,
                         std::string& error) -> Value {
      // Must come before decoding, which indexes `args` without a bounds check. Two parameters and
      // one value give "expected 2 arguments, got 1".
      if (args.size() != sizeof...(A)) {
        error = "expected " + std::to_string(sizeof...(A)) + " arguments, got " +
                std::to_string(args.size());
        // A void method also returns null, so a caller tells failure from success by `error`, not
        // by the result.
        return nullptr;
      }
      // Holds plain values even for reference parameters, so a const std::string& has a string to
      // refer to during the call. All arguments are decoded before the call, so a bad second one
      // means the method does not run at all.
      std::tuple<std::decay_t<A>...> decoded{};
      bool ok = DecodeArgs<0>(decoded, args, world, error);
      if (!ok)
        return nullptr;
      // A void result cannot be passed to a codec, so this case needs its own branch.
      if constexpr (std::is_void_v<R>) {
        std::apply([&](auto&... a) { call(self, world, a...); }, decoded);
        return nullptr;
      } else {
        return FieldCodec<std::decay_t<R>>::Encode(
            std::apply([&](auto&... a) { return call(self, world, a...); }, decoded));
      }
    };
    info_.methods.push_back(std::move(method));
    return *this;
  }

  // Decodes argument I, then recurses for the next, so the first bad argument ends the work and is
  // the one reported.
  template <std::size_t I, class Tuple>
  static bool DecodeArgs(Tuple& decoded, std::span<const Value> args, World& world,
                         std::string& error) {
    if constexpr (I == std::tuple_size_v<Tuple>) {
      return true;
    } else {
      using Arg = std::tuple_element_t<I, Tuple>;
      std::string message = FieldCodec<Arg>::Decode(args[I], std::get<I>(decoded), world);
      if (!message.empty()) {
        // Positions are reported from 1: a failure at I = 1 reads "argument 2: " and the codec's
        // reason.
        error = "argument " + std::to_string(I + 1) + ": " + message;
        return false;
      }
      return DecodeArgs<I + 1>(decoded, args, world, error);
    }
  }

  ClassInfo info_;
};

}  // namespace engine

// Declares the reflection members of a component class; put it first in the class body.
#define ENGINE_CLASS(Type, Base)                       \
 public:                                               \
  using Super = Base;                                  \
  static const ::engine::ClassInfo& StaticClass();     \
  const ::engine::ClassInfo& Class() const override {  \
    return StaticClass();                              \
  }                                                    \
                                                       \
 private:                                              \
  friend class ::engine::ClassBinder<Type>;            \
  static void Bind(::engine::ClassBinder<Type>& bind); \
                                                       \
 public:

// The same for a class of static members only, which is no component: its table lets the harness
// reach them by the class's name.
#define ENGINE_STATIC_CLASS(Type)                      \
 public:                                               \
  static const ::engine::ClassInfo& StaticClass();     \
                                                       \
 private:                                              \
  friend class ::engine::ClassBinder<Type>;            \
  static void Bind(::engine::ClassBinder<Type>& bind); \
                                                       \
 public:

// Defines StaticClass() in the class's source file; Bind() follows it there.
#define ENGINE_DEFINE_CLASS(Type)                                                      \
  const ::engine::ClassInfo& Type::StaticClass() {                                     \
    static const ::engine::ClassInfo info = ::engine::ClassBinder<Type>::Build(#Type); \
    return info;                                                                       \
  }

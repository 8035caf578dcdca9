#pragma once
// Registration of a class for reflection: each class declares its fields,
// properties and methods once, next to itself.
//
// In the class (public section):
//
//     class HealthIcon : public FlxSprite {
//     public:
//         REFLECTED_CLASS()
//         bool isPlayer = false;
//         std::string getCharacter() const;
//         void changeIcon(const std::string& name);
//         ...
//     };
//
// In its .cpp (name as scripts write it, then the registered base class):
//
//     REFLECT_CLASS(HealthIcon, "HealthIcon", FlxSprite) {
//         c.field("isPlayer", &HealthIcon::isPlayer);                 // plain field
//         c.readOnly("char", &HealthIcon::char_);                     // read-only
//         c.property("alpha", &HealthIcon::alpha, &HealthIcon::setAlpha);   // stored value + setter
//         c.property("character", &HealthIcon::getCharacter);        // getter only
//         c.property("hue", &ColorSwap::hue, [](ColorSwap& s, double v) { s.setHue(v); });
//         c.method("changeIcon", &HealthIcon::changeIcon);
//         c.method("playAnim", &Character::playAnim, {false, false, 0});   // defaults of the last parameters
//     }
//
// Sub-objects a script reaches by path (scale, offset, velocity...) are
// live: a write of "scale.x" changes the sprite. To make the assignment of a
// whole point copy x and y into the sprite's own point, give it a setter:
//         c.property("scale", &FlxSprite::scale,
//                    [](FlxSprite& s, const Ref<FlxPoint>& p) { if (p) s.scale->copyFrom(*p); });
//
// Type tests (Reflect::isSprite, isText, isCamera, isSound, isEngineGroup)
// look engine classes up by the names in EngineClass (core/Reflect.h): an
// engine class registers under exactly that name.
//
// Statics go into the same block: c.staticField("instance", &PlayState::instance),
// c.staticProperty("songSpeed", getter, setter), c.staticMethod(...).
// A class with statics only (no instances) uses REFLECT_STATICS(FlxG, "flixel.FlxG") { ... }.
//
// Names: the game's top-level classes by their plain name ("PlayState"),
// grouped ones as "group.Class" ("editors.ChartingState"), engine classes by
// package path ("flixel.FlxSprite"). Listed classes are found by
// Type::resolveClass; engine classes that scripts need not name call
// c.unlisted() (they still serve reflection of their instances and the type
// tests). Never register anything that reaches files, processes or the
// operating system, nor a callable-valued static as writable.
//
// A class with a public no-argument constructor gets a factory
// (Type::createInstance, FlxG::resetState); c.noFactory() removes it.
// Each class name is registered once.
#include <functional>
#include <span>
#include <string_view>
#include <tuple>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/ClassInfo.h"
#include "core/Trace.h"
#include "core/ValueTraits.h"

namespace reflect_detail {

template <class... A>
struct TypeList {};

template <class F>
struct Signature : Signature<decltype(&F::operator())> {
    // A lambda: its call operator's parameters are the parameters.
};
template <class R, class... A>
struct Signature<R (*)(A...)> {
    using Params = TypeList<A...>;
};
template <class R, class K, class... A>
struct Signature<R (K::*)(A...)> {
    using Params = TypeList<A...>;
    static constexpr bool memberPointer = true;
};
template <class R, class K, class... A>
struct Signature<R (K::*)(A...) const> {
    using Params = TypeList<A...>;
    static constexpr bool memberPointer = true;
};
template <class R, class K, class... A>
struct Signature<R (K::*)(A...) noexcept> : Signature<R (K::*)(A...)> {};
template <class R, class K, class... A>
struct Signature<R (K::*)(A...) const noexcept> : Signature<R (K::*)(A...) const> {};

template <class F>
constexpr bool isMemberPointer = std::is_member_function_pointer_v<F>;

// Drops the first parameter (the object) of an instance lambda.
template <class List>
struct DropFirst;
template <class First, class... Rest>
struct DropFirst<TypeList<First, Rest...>> {
    using Type = TypeList<Rest...>;
};
template <>
struct DropFirst<TypeList<>> {
    using Type = TypeList<>;
};

template <class List>
struct Count;
template <class... A>
struct Count<TypeList<A...>> {
    static constexpr std::size_t value = sizeof...(A);
};

// Argument i: the script's value, or the parameter's default when it is
// missing or null; converted like a typed-slot write.
template <class A>
std::decay_t<A> argument(std::span<const Value> args, std::size_t i, std::size_t count,
                         const std::vector<Value>& defaults) {
    using T = std::decay_t<A>;
    Value v = i < args.size() ? args[i] : Value();
    std::size_t firstDefault = count - std::min(count, defaults.size());
    if (v.isNull() && i >= firstDefault) v = defaults[i - firstDefault];
    T out{};
    ValueTraits<T>::read(v, out);
    return out;
}

template <class R>
Value result(R&& r) {
    return ValueTraits<std::decay_t<R>>::toValue(std::forward<R>(r));
}

// Calls fn(leading..., converted arguments...) and wraps the result.
template <class F, class... A, std::size_t... I, class... Leading>
Value callConverted(F& fn, TypeList<A...>, std::index_sequence<I...>, std::span<const Value> args,
                    const std::vector<Value>& defaults, Leading&... leading) {
    constexpr std::size_t count = sizeof...(A);
    using R = std::invoke_result_t<F&, Leading&..., std::decay_t<A>...>;
    if constexpr (std::is_void_v<R>) {
        std::invoke(fn, leading..., argument<A>(args, I, count, defaults)...);
        return Value();
    } else {
        return result(std::invoke(fn, leading..., argument<A>(args, I, count, defaults)...));
    }
}

template <class List>
struct Indexes;
template <class... A>
struct Indexes<TypeList<A...>> {
    using Type = std::index_sequence_for<A...>;
};

}  // namespace reflect_detail

template <class C>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    // Registers C under fullName with the given base, running describe once.
    static const ClassInfo* build(std::string_view fullName, const ClassInfo* base,
                                  void (*describe)(ClassBuilder<C>&)) {
        ClassInfo& info = ClassRegistry::define(fullName);
        if (!info.fields.empty() || !info.staticFields.empty() || !info.methods.empty() || info.factory) {
            Log::engine(std::string("reflection: class registered twice: ") + std::string(fullName));
            return &info;
        }
        info.base = base;
        if constexpr (std::is_base_of_v<Object, C> && std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
            info.factory = [] { return Ref<Object>(makeRef<C>()); };
        ClassBuilder<C> builder(info);
        describe(builder);
        info.reindex();
        return &info;
    }

    // ---- instance fields ----

    // A plain field, read and written directly.
    template <class T>
    ClassBuilder& field(std::string_view name, T C::*member) {
        FieldInfo& f = add(name, ValueTraits<T>::type, false);
        f.getter = storageReader(member);
        f.setter = storageWriter(member);
        if constexpr (std::is_same_v<T, double>) f.numberSetter = numberStorageWriter(member);
        f.rawGetter = f.getter;
        f.rawSetter = f.setter;
        return *this;
    }

    // A field scripts may read but not write.
    template <class T>
    ClassBuilder& readOnly(std::string_view name, T C::*member) {
        FieldInfo& f = add(name, ValueTraits<T>::type, false);
        f.getter = storageReader(member);
        f.rawGetter = f.getter;
        return *this;
    }

    // A stored field with a setter: by-name writes run the setter (which may
    // have side effects), plain writes (Reflect::setField) store directly.
    template <class T, class Setter>
        requires(!std::is_function_v<T>)
    ClassBuilder& property(std::string_view name, T C::*member, Setter setter) {
        FieldInfo& f = add(name, ValueTraits<T>::type, true);
        f.getter = storageReader(member);
        f.setter = accessorWriter<T>(setter);
        if constexpr (std::is_same_v<T, double>) f.numberSetter = numberAccessorWriter(setter);
        f.rawGetter = f.getter;
        f.rawSetter = storageWriter(member);
        return *this;
    }

    // A computed property: getter (member function or lambda taking C&),
    // optional setter (member function or lambda taking C& and the value).
    template <class Getter>
        requires(!std::is_member_object_pointer_v<Getter>)
    ClassBuilder& property(std::string_view name, Getter getter) {
        using T = std::decay_t<std::invoke_result_t<Getter&, C&>>;
        FieldInfo& f = add(name, ValueTraits<T>::type, true);
        f.getter = [getter](Object* o) {
            C* target = self(o);
            return target ? ValueTraits<T>::toValue(std::invoke(getter, *target)) : Value();
        };
        return *this;
    }
    template <class Getter, class Setter>
        requires(!std::is_member_object_pointer_v<Getter>)
    ClassBuilder& property(std::string_view name, Getter getter, Setter setter) {
        using T = std::decay_t<std::invoke_result_t<Getter&, C&>>;
        property(name, getter);
        info_.fields.back().setter = accessorWriter<T>(setter);
        if constexpr (std::is_same_v<T, double>) info_.fields.back().numberSetter = numberAccessorWriter(setter);
        return *this;
    }

    // ---- methods ----

    // fn: a member function or a lambda taking C& first. defaults: values of
    // the last parameters, used when an argument is missing or null.
    template <class F>
    ClassBuilder& method(std::string_view name, F fn, std::vector<Value> defaults = {}) {
        using namespace reflect_detail;
        using All = typename Signature<F>::Params;
        using Params = std::conditional_t<isMemberPointer<F>, All, typename DropFirst<All>::Type>;
        MethodInfo m;
        m.name = std::string(name);
        m.invoke = [fn, defaults = std::move(defaults)](Object* o, std::span<const Value> args) mutable {
            C* target = self(o);
            if (!target) return Value();
            return callConverted(fn, Params{}, typename Indexes<Params>::Type{}, args, defaults, *target);
        };
        info_.methods.push_back(std::move(m));
        return *this;
    }

    // fn(C&, arguments) -> Value, for methods that take any arguments.
    ClassBuilder& rawMethod(std::string_view name, std::function<Value(C&, std::span<const Value>)> fn) {
        MethodInfo m;
        m.name = std::string(name);
        m.invoke = [fn = std::move(fn)](Object* o, std::span<const Value> args) {
            C* target = self(o);
            return target ? fn(*target, args) : Value();
        };
        info_.methods.push_back(std::move(m));
        return *this;
    }

    // ---- statics ----

    template <class T>
    ClassBuilder& staticField(std::string_view name, T* variable) {
        FieldInfo& f = add(name, ValueTraits<T>::type, false, true);
        f.getter = [variable](Object*) { return ValueTraits<T>::toValue(*variable); };
        f.setter = [variable](Object*, const Value& v) {
            T value{};
            if (ValueTraits<T>::read(v, value)) *variable = std::move(value);
        };
        f.rawGetter = f.getter;
        f.rawSetter = f.setter;
        return *this;
    }

    template <class T>
    ClassBuilder& staticReadOnly(std::string_view name, T* variable) {
        FieldInfo& f = add(name, ValueTraits<T>::type, false, true);
        f.getter = [variable](Object*) { return ValueTraits<T>::toValue(*variable); };
        f.rawGetter = f.getter;
        return *this;
    }

    // getter: a function of no arguments; setter: a function of the value.
    template <class Getter>
    ClassBuilder& staticProperty(std::string_view name, Getter getter) {
        using T = std::decay_t<std::invoke_result_t<Getter&>>;
        FieldInfo& f = add(name, ValueTraits<T>::type, true, true);
        f.getter = [getter](Object*) { return ValueTraits<T>::toValue(std::invoke(getter)); };
        return *this;
    }
    template <class Getter, class Setter>
    ClassBuilder& staticProperty(std::string_view name, Getter getter, Setter setter) {
        using T = std::decay_t<std::invoke_result_t<Getter&>>;
        staticProperty(name, getter);
        info_.staticFields.back().setter = [setter](Object*, const Value& v) {
            T value{};
            if (ValueTraits<T>::read(v, value)) std::invoke(setter, std::move(value));
        };
        return *this;
    }

    template <class F>
    ClassBuilder& staticMethod(std::string_view name, F fn, std::vector<Value> defaults = {}) {
        using namespace reflect_detail;
        using Params = typename Signature<F>::Params;
        MethodInfo m;
        m.name = std::string(name);
        m.isStatic = true;
        m.invoke = [fn, defaults = std::move(defaults)](Object*, std::span<const Value> args) mutable {
            return callConverted(fn, Params{}, typename Indexes<Params>::Type{}, args, defaults);
        };
        info_.staticMethods.push_back(std::move(m));
        return *this;
    }

    // ---- class-wide settings ----

    template <class F>
    ClassBuilder& factory(F make) {
        info_.factory = [make]() -> Ref<Object> { return make(); };
        return *this;
    }
    ClassBuilder& noFactory() {
        info_.factory = nullptr;
        return *this;
    }
    // Element access (Reflect::elementAt) for container classes.
    ClassBuilder& elements(std::function<Value(C&, int)> elementAt) {
        info_.elementAt = [elementAt = std::move(elementAt)](Object* o, int index) {
            C* target = self(o);
            return target ? elementAt(*target, index) : Value();
        };
        return *this;
    }
    // The field just added behaves as a stored one: plain reads and writes
    // (Reflect::field) go through its accessors too.
    ClassBuilder& asStored() {
        FieldInfo& f = info_.fields.back();
        f.isProperty = false;
        f.rawGetter = f.getter;
        f.rawSetter = f.setter;
        return *this;
    }
    ClassBuilder& unlisted() {
        info_.listed = false;
        return *this;
    }

    ClassInfo& info() { return info_; }

private:
    // The object as C, checked: a class registered with a base it does not
    // derive from (or an object handed to the wrong class) gives null and a
    // trace instead of undefined behaviour.
    static C* self(Object* o) {
        if (!o) return nullptr;
        if (typeid(*o) == typeid(C)) return static_cast<C*>(o);
        if (C* target = dynamic_cast<C*>(o)) return target;
        Log::engine(std::string("reflection: an object of C++ type ") + typeid(*o).name() +
                    " was reached through the registration of " + typeid(C).name() +
                    ", which it does not derive from; check the base class given to REFLECT_CLASS");
        return nullptr;
    }

    FieldInfo& add(std::string_view name, FieldType type, bool isProperty, bool isStatic = false) {
        auto& list = isStatic ? info_.staticFields : info_.fields;
        FieldInfo f;
        f.name = std::string(name);
        f.type = type;
        f.isProperty = isProperty;
        f.isStatic = isStatic;
        list.push_back(std::move(f));
        return list.back();
    }

    template <class T>
    static std::function<Value(Object*)> storageReader(T C::*member) {
        return [member](Object* o) {
            C* target = self(o);
            return target ? ValueTraits<T>::toValue(target->*member) : Value();
        };
    }

    template <class T>
    static std::function<void(Object*, const Value&)> storageWriter(T C::*member) {
        return [member](Object* o, const Value& v) {
            T value{};
            C* target = self(o);
            if (target && ValueTraits<T>::read(v, value)) target->*member = std::move(value);
        };
    }

    template <class T, class Setter>
    static std::function<void(Object*, const Value&)> accessorWriter(Setter setter) {
        return [setter](Object* o, const Value& v) {
            T value{};
            C* target = self(o);
            if (target && ValueTraits<T>::read(v, value)) std::invoke(setter, *target, std::move(value));
        };
    }

    template <class T>
    static std::function<void(Object*, double)> numberStorageWriter(T C::*member) {
        return [member](Object* o, double v) {
            if (C* target = self(o)) target->*member = v;
        };
    }

    template <class Setter>
    static std::function<void(Object*, double)> numberAccessorWriter(Setter setter) {
        return [setter](Object* o, double v) {
            if (C* target = self(o)) std::invoke(setter, *target, v);
        };
    }

    ClassInfo& info_;
};

// In the class's .cpp, followed by the describing block (the builder is `c`).
#define REFLECT_CLASS(Class, Name, Base)                                                                        \
    static_assert(std::is_base_of_v<Base, Class>, "the registered base must be a base class of " #Class);     \
    static void REFLECT_UNIQUE(reflectDescribe)(ClassBuilder<Class> & c);                                      \
    const ClassInfo* Class::staticClassInfo() {                                                                 \
        static const ClassInfo* info =                                                                          \
            ClassBuilder<Class>::build(Name, Base::staticClassInfo(), &REFLECT_UNIQUE(reflectDescribe));        \
        return info;                                                                                            \
    }                                                                                                           \
    [[maybe_unused]] static const ClassInfo* const REFLECT_UNIQUE(reflectRegistered) = Class::staticClassInfo(); \
    static void REFLECT_UNIQUE(reflectDescribe)([[maybe_unused]] ClassBuilder<Class> & c)

// A class with statics only: registers at start-up, no instance fields.
#define REFLECT_STATICS(Class, Name)                                                           \
    static void REFLECT_UNIQUE(reflectDescribe)(ClassBuilder<Class> & c);                     \
    [[maybe_unused]] static const ClassInfo* const REFLECT_UNIQUE(reflectRegistered) =        \
        ClassBuilder<Class>::build(Name, nullptr, &REFLECT_UNIQUE(reflectDescribe));          \
    static void REFLECT_UNIQUE(reflectDescribe)(ClassBuilder<Class> & c)

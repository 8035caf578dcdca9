#pragma once
// A callable held behind a shared handle: copying it shares the one function
// (no allocation), so code that runs a stored callback can hold its own copy
// for the call. A callback that replaces or clears the slot it was stored in,
// or destroys the object holding it, still runs to its end.
//
//     SharedFunction<void(int)> onStep = [](int n) { ... };   // made once
//     auto running = onStep;    // shares it
//     running(3);               // safe even if the call reassigns onStep
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

template <class Signature>
class SharedFunction;

template <class R, class... Args>
class SharedFunction<R(Args...)> {
public:
    SharedFunction() = default;
    SharedFunction(std::nullptr_t) {}
    template <class F>
        requires(!std::same_as<std::remove_cvref_t<F>, SharedFunction> && std::is_invocable_r_v<R, F&, Args...>)
    SharedFunction(F&& f) {
        std::function<R(Args...)> fn(std::forward<F>(f));
        if (fn) fn_ = std::make_shared<const std::function<R(Args...)>>(std::move(fn));
    }

    explicit operator bool() const { return fn_ != nullptr; }
    R operator()(Args... args) const { return (*fn_)(std::forward<Args>(args)...); }

private:
    std::shared_ptr<const std::function<R(Args...)>> fn_;
};

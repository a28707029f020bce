#pragma once

#include <functional>
#include <type_traits>
#include <utility>

// Runs a handler at the edge of Qt's event delivery: an error it raises goes to the general
// error report and never unwinds through Qt, which leaves that undefined.
void executarGuardado(const std::function<void()>& manipulador) noexcept;

// Wraps a handler for connect(): the result takes the signal's arguments and hands them on when
// the handler takes them, and runs it guarded.
template <typename F>
auto guardado(F manipulador)
{
    return [manipulador = std::move(manipulador)](auto&&... argumentos) mutable -> void {
        executarGuardado([&] {
            if constexpr (std::is_invocable_v<F&, decltype(argumentos)...>)
                std::invoke(manipulador, std::forward<decltype(argumentos)>(argumentos)...);
            else
                std::invoke(manipulador);
        });
    };
}

// The same for a member function of `objeto`.
template <typename T, typename R, typename... A>
auto guardado(T* objeto, R (T::*metodo)(A...))
{
    return guardado([objeto, metodo](A... argumentos) { (objeto->*metodo)(argumentos...); });
}

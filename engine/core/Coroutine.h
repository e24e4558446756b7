// The C++20 coroutine support types, from <coroutine> where the standard library has it,
// else from <experimental/coroutine> (the C++ library of Emscripten 3.1.6 ships only that
// one), brought into std so every routine is written against std:: either way.
#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

// A copyable callable, as std::function, for the field tables' many hundred small lambdas. One that
// copies as plain bytes and fits in place (a lambda holding a member pointer, or nothing) is kept in
// place and costs one small function per kind; any other is kept on the heap, shared by the copies.
// std::function would give every kind a class of its own, with virtual functions and a type name,
// which the web page downloads for each of them.
template <class Signature>
class SmallFunction;

namespace small_function_detail {

// What a SmallFunction may be made from: a callable other than itself.
template <class F, class Self, class R, class... A>
concept Target = !std::is_same_v<F, Self> && std::is_invocable_r_v<R, const F&, A...>;

}  // namespace small_function_detail

template <class R, class... A>
class SmallFunction<R(A...)> {
  public:
    SmallFunction() = default;

    // Implicit, as std::function's: the tables assign lambdas to their fields.
    template <small_function_detail::Target<SmallFunction, R, A...> F>
    SmallFunction(F f) {
        using Fn = F;
        if constexpr (kFitsInPlace<Fn>) {
            ::new (static_cast<void*>(inPlace_)) Fn(std::move(f));
        } else {
            onHeap_ = std::make_shared<const Fn>(std::move(f));
        }
        call_ = [](const void* target, A&&... a) -> R {
            return (*static_cast<const Fn*>(target))(std::forward<A>(a)...);
        };
    }

    explicit operator bool() const { return call_ != nullptr; }

    R operator()(A... a) const {
        return call_(onHeap_ ? onHeap_.get() : static_cast<const void*>(inPlace_), std::forward<A>(a)...);
    }

  private:
    static constexpr std::size_t kInPlaceBytes = 16;  // a member function pointer
    template <class Fn>
    static constexpr bool kFitsInPlace =
        sizeof(Fn) <= kInPlaceBytes && alignof(Fn) <= alignof(std::max_align_t) &&
        std::is_trivially_copyable_v<Fn>&& std::is_trivially_destructible_v<Fn>;

    alignas(std::max_align_t) unsigned char inPlace_[kInPlaceBytes] = {};
    std::shared_ptr<const void> onHeap_;
    R (*call_)(const void* target, A&&... a) = nullptr;
};

}  // namespace engine

#pragma once

#include <memory>

namespace engine {

// A reference to an object or component that reads as null once its target is gone, so that a
// field pointing at a destroyed toy never dangles.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& target) : target_(target) {}
    template <class U>
    Ref(const Ref<U>& other) : target_(other.weak()) {}

    // The target, or null when there is none (never set, or destroyed).
    T* get() const { return target_.lock().get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    void reset() { target_.reset(); }
    const std::weak_ptr<T>& weak() const { return target_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

  private:
    std::weak_ptr<T> target_;
};

// A reference to an object or component that the engine hands out as a plain pointer; empty for null.
template <class T>
Ref<T> refTo(T* target) {
    return target ? Ref<T>(std::static_pointer_cast<T>(target->shared_from_this())) : Ref<T>();
}

}  // namespace engine

#pragma once

#include <set>
#include <utility>
#include <vector>

namespace engine {

class Collider;

// The contact step: after every physics step it finds the pairs of colliders that overlap and
// reports, in collider registration order, first the contacts that started, then those that ended.
class Physics {
  public:
    long add(Collider& collider);
    // A collider that goes away leaves its contacts without an end report.
    void remove(Collider& collider);

    void step();

    std::size_t contactCount() const { return contacts_.size(); }

  private:
    using Pair = std::pair<long, long>;  // serials, lower first

    bool mayTouch(const Collider& a, const Collider& b) const;
    Collider* bySerial(long serial) const;

    std::vector<Collider*> colliders_;  // in registration order
    std::set<Pair> contacts_;
    long nextSerial_ = 0;
};

}  // namespace engine

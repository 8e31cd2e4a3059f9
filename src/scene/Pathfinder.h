#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

// One route point's "face the next point when leaving" flag. Lists of plain bools cannot be fields
// (std::vector<bool> hands out proxies), so each flag is wrapped; it is authored as a JSON bool.
struct FaceFlag {
    bool value = false;
};

namespace engine {
template <>
struct FieldCodec<FaceFlag> {
    static void read(const Json& j, FaceFlag& v, LoadContext& c) { FieldCodec<bool>::read(j, v.value, c); }
    static void write(const FaceFlag& v, Json& j, const SaveContext& c) {
        FieldCodec<bool>::write(v.value, j, c);
    }
};
}  // namespace engine

// A route mover ("path finder"): travels a closed loop of points in the physics step, waiting at each
// point and taking each leg at its own speed. It moves in the physics step so that a body it carries
// meets trigger volumes at the same places whatever the frame rate.
class Pathfinder : public engine::Component {
    ENGINE_COMPONENT(Pathfinder)
  public:
    static const engine::FieldTable& fields();
    void start() override;
    void fixedUpdate() override;

    // Parallel lists, entry i for route point i.
    std::vector<engine::Ref<engine::Object>> TargetPoints;
    std::vector<float> WaitTimes;  // seconds to stay at point i
    std::vector<float> Speed;      // world units per second on the leg that ends at point i
    std::vector<FaceFlag> FaceToTarget;

  private:
    // False, logged once, when the lists cannot describe a route.
    bool checkRoute();
    void leavePoint(bool face);

    engine::Ref<engine::Object> currentTarget;
    int currenttargetindex = 0;
    float assignedWaitTime = 0.0f;  // seconds still to wait at the current point
    bool routeValid_ = false;
};

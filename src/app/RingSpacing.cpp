#include "app/RingSpacing.h"

#include <limits>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "board/ContainerController.h"
#include "board/RingModel.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Overlap.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace {

// A box in the ring piece's own frame, as its meshes fill it.
struct Bounds {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};

    void add(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    bool empty() const { return min.x > max.x; }
};

void addMeshes(const glm::mat4& toFrame, const engine::Object& object, Bounds& bounds) {
    if (const auto* renderer = object.getComponent<engine::Renderer>(); renderer && renderer->mesh) {
        const glm::mat4 m = toFrame * object.transform().localToWorld();
        for (const engine::Mesh::Vertex& v : renderer->mesh->vertices()) {
            bounds.add(glm::vec3(m * glm::vec4(v.position, 1.0f)));
        }
    }
    for (const auto& child : object.children()) {
        addMeshes(toFrame, *child, bounds);
    }
}

// The piece's bounds where the scatter puts it in slot k: on the ring at its height, at its ring
// scale, turned to the slot's yaw, all under the ring centre's own placement.
engine::WorldBox placed(const Bounds& bounds, const engine::Transform& ring, const RingModel& model, int k,
                        float height, float scale) {
    const glm::quat yaw = ring.rotation() * engine::eulerToQuat({0.0f, model.slotYaw(k), 0.0f});
    const glm::vec3 centre = (bounds.min + bounds.max) * 0.5f * scale;
    return {ring.transformPoint(model.slotPoint(k, height)) + yaw * (centre * ring.lossyScale()),
            glm::mat3_cast(yaw), (bounds.max - bounds.min) * 0.5f * scale * ring.lossyScale()};
}

}  // namespace

std::optional<RingSpacing::Overlap> RingSpacing::firstOverlap(const ContainerController& board,
                                                              std::size_t pieces) {
    const RingModel model{board.sugar, board.Foktavolsag, board.startAngle};
    const engine::Transform& ring = board.szetszortJatekdarabok[0]->parent()->transform();
    std::vector<Bounds> bounds(pieces);
    for (std::size_t i = 0; i < pieces; ++i) {
        const engine::Object& piece = *board.szetszortJatekdarabok[i];
        addMeshes(piece.transform().worldToLocal(), piece, bounds[i]);
    }
    const int slots = static_cast<int>(pieces);
    // The slots differ only in where they stand, so piece i in slot 1 meets piece j in any other slot
    // as it would in any other pair the same distance apart.
    for (std::size_t i = 0; i < pieces; ++i) {
        for (std::size_t j = 0; j < pieces; ++j) {
            if (i == j || bounds[i].empty() || bounds[j].empty()) {
                continue;
            }
            const engine::WorldBox a = placed(bounds[i], ring, model, 1, board.yPos[i], board.Allscale[i]);
            for (int k = 2; k <= slots; ++k) {
                if (engine::overlaps(a,
                                     placed(bounds[j], ring, model, k, board.yPos[j], board.Allscale[j]))) {
                    return Overlap{i, j, k};
                }
            }
        }
    }
    return std::nullopt;
}

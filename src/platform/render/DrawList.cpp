/*
 * Walks the scene tree depth first from the engine's roots, turning each drawable renderer into a
 * candidate tagged with a group and a depth. The candidates are then sorted by those tags, and the
 * bare items are handed out. The order of the walk matters, because the stable sort falls back on
 * it wherever the tags do not decide.
 */
#include "platform/render/DrawList.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"

namespace engine {

namespace {

struct Candidate {
    DrawList::Item item;
    int group;    // opaque, transparent, overlay opaque, overlay transparent
    float depth;  // along the camera's view, for the transparent groups
};

void gather(const Object& object, const Camera& camera, std::vector<Candidate>& out) {
    // A canvas holds the interface, which is drawn over the scene by itself: its lists may hold
    // thousands of objects and no renderer.
    if (!object.activeSelf() || object.destroyed() || object.getComponent<Canvas>()) {
        // Leaving here skips the children too, so an inactive parent hides its whole subtree.
        return;
    }
    for (const auto& component : object.components()) {
        const auto* renderer = dynamic_cast<const Renderer*>(component.get());
        if (!renderer || !renderer->enabled() || !renderer->mesh || !renderer->sharedMaterial()) {
            continue;
        }
        const Material& material = *renderer->sharedMaterial();
        const bool overlay = object.layer() == DrawList::kOverlayLayer;
        const glm::vec3 position = object.transform().position();
        // Measured at the object's origin, not across its mesh; negative behind the camera.
        const float depth = glm::dot(position - camera.transform().position(), camera.transform().forward());
        out.push_back(
            {{renderer, renderer->mesh.get(), &material, object.transform().localToWorld(), overlay},
             (overlay ? 2 : 0) + (material.transparent() ? 1 : 0),
             depth});
    }
    for (const auto& child : object.children()) {
        gather(*child, camera, out);
    }
}

}  // namespace

std::vector<DrawList::Item> DrawList::collect(const Engine& engine, const Camera& camera) {
    std::vector<Candidate> candidates;
    for (const auto& root : engine.roots()) {
        gather(*root, camera, candidates);
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.group != b.group) {
            return a.group < b.group;
        }
        // Overlay adds 2 to the group and transparency 1, so odd groups are the transparent ones.
        // There depth 9 goes before depth 4; opaque pairs compare as equal and keep their scene
        // order.
        const bool transparent = a.group % 2 == 1;
        return transparent && a.depth > b.depth;
    });
    std::vector<Item> items;
    items.reserve(candidates.size());
    for (const Candidate& c : candidates) {
        items.push_back(c.item);
    }
    return items;
}

}  // namespace engine

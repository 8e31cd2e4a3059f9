/*
 * Keeps a small turning copy of the piece for the board's current turn inside this element's
 * screen rect. Each late step looks up the wanted piece, rebuilds the copy only when that answer
 * changes or the copy is gone, then advances the spin and places the copy. The rebuild measures
 * the meshes' centre and radius in the piece's own space, and the placing depends on both to fit
 * and centre the copy.
 */
#include "flow/NextPiecePicture.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "board/ContainerController.h"
#include "flow/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiScene.h"

namespace {

void forEachRenderer(engine::Object& object, const auto& visit) {
    if (auto* renderer = object.getComponent<engine::Renderer>()) {
        visit(*renderer);
    }
    for (const auto& child : object.children()) {
        forEachRenderer(*child, visit);
    }
}

}  // namespace

const engine::FieldTable& NextPiecePicture::fields() {
    static const engine::FieldTable table = engine::FieldTable::of<NextPiecePicture>()
                                                .add("fill", &NextPiecePicture::fill)
                                                .add("distance", &NextPiecePicture::distance)
                                                .add("spinSpeed", &NextPiecePicture::spinSpeed);
    return table;
}

// The turn indexes the scattered pieces directly, with maxturn itself still valid. The negative
// check must come before the cast, which would turn -1 into a huge index.
engine::Object* NextPiecePicture::wantedPiece() const {
    const auto* controller = engine().find<GameController>();
    const ContainerController* board = controller ? controller->_container.get() : nullptr;
    if (!board || board->kirakottJatek || board->turn < 0 || board->turn > board->maxturn ||
        static_cast<std::size_t>(board->turn) >= board->szetszortJatekdarabok.size()) {
        return nullptr;
    }
    engine::Object* piece = board->szetszortJatekdarabok[static_cast<std::size_t>(board->turn)].get();
    return piece && piece->activeInHierarchy() ? piece : nullptr;
}

void NextPiecePicture::lateUpdate() {
    engine::Object* wanted = wantedPiece();
    if (wanted != piece_ || (copy_ && copy_->destroyed())) {
        rebuild(wanted);
    }
    const engine::Camera* camera = engine().find<engine::Camera>();
    if (!copy_ || !camera) {
        return;
    }
    // Wrapping at a full turn keeps the angle small, so long play costs no float precision: 359.5
    // plus 1 gives 0.5.
    angle_ = std::fmod(angle_ + spinSpeed * engine().time().deltaTime, 360.0f);
    place(*camera);
}

// Forgetting the piece makes the next late step see a change and build a new copy.
void NextPiecePicture::onDisable() {
    removeCopy();
    piece_ = nullptr;
}

void NextPiecePicture::removeCopy() {
    if (copy_ && !copy_->destroyed()) {
        engine().destroy(*copy_);
    }
    copy_ = nullptr;
}

void NextPiecePicture::rebuild(engine::Object* piece) {
    removeCopy();
    // Remembered even if no copy results, so a piece without meshes is not rebuilt every frame.
    piece_ = piece;
    if (!piece) {
        return;
    }
    copy_ = &engine().createObject("NextPieceCopy");
    copy_->setLayer(engine::DrawList::kOverlayLayer);
    const glm::mat4 toPiece = piece->transform().worldToLocal();
    // The box starts inside out, so the first vertex sets both corners; with no vertices it stays
    // so and the check below drops the copy.
    glm::vec3 low(INFINITY), high(-INFINITY);
    forEachRenderer(*piece, [&](const engine::Renderer& source) {
        if (!source.mesh) {
            return;
        }
        // Where this part stands in the piece, as a child of the copy's root.
        const glm::mat4 part = toPiece * source.object().transform().localToWorld();
        // The first column's length is the part's scale, taken as uniform; dividing it out leaves
        // a pure rotation for the quaternion.
        const float scale = glm::length(glm::vec3(part[0]));
        engine::Object& child = engine().createObject(source.object().name(), copy_);
        child.setLayer(engine::DrawList::kOverlayLayer);
        child.transform().setLocalPosition(glm::vec3(part[3]));
        child.transform().setLocalRotation(glm::quat_cast(glm::mat3(part) / scale));
        child.transform().setLocalScale(scale);
        auto& renderer = child.addComponent<engine::Renderer>();
        renderer.mesh = source.mesh;
        renderer.setMaterial(source.sharedMaterial());
        for (const engine::Mesh::Vertex& v : source.mesh->vertices()) {
            const glm::vec3 p(part * glm::vec4(v.position, 1.0f));
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
    });
    if (!(low.x <= high.x)) {
        removeCopy();
        return;
    }
    centre_ = (low + high) * 0.5f;
    // Half the box diagonal bounds the piece at any angle: a 3 by 4 by 0 box gives 2.5. The floor
    // keeps the division in place() finite.
    radius_ = std::max(glm::length(high - low) * 0.5f, 1e-3f);
}

void NextPiecePicture::place(const engine::Camera& camera) {
    const std::optional<engine::Rect> plate = engine::UiScene::screenRect(object());
    const glm::vec2 screen = engine().input().screenSize();
    if (!plate || !(screen.x > 0.0f && screen.y > 0.0f) || !(plate->size.y > 0.0f)) {
        copy_->setActive(false);
        return;
    }
    copy_->setActive(true);
    // The plate's middle, seen through the camera at `distance`.
    const glm::mat4 projection = camera.projectionMatrix(screen.x / screen.y);
    const glm::mat4 toWorld = glm::inverse(projection * camera.viewMatrix());
    // Pixels to the -1..1 range: a middle at 300 of 1200 gives -0.5.
    const glm::vec2 ndc = (plate->min + plate->size * 0.5f) / screen * 2.0f - 1.0f;
    const glm::vec4 nearPoint = toWorld * glm::vec4(ndc, -1.0f, 1.0f);
    const glm::vec4 farPoint = toWorld * glm::vec4(ndc, 1.0f, 1.0f);
    const glm::vec3 from = glm::vec3(nearPoint) / nearPoint.w;
    const glm::vec3 direction = glm::normalize(glm::vec3(farPoint) / farPoint.w - from);
    const glm::vec3 at = camera.transform().position() + direction * distance;
    // The world height the screen shows at that distance, and the share of it the plate has.
    const float viewHeight = 2.0f * distance / projection[1][1];
    // With a view height of 12, a plate a fifth of the screen high, fill 0.8 and radius 2.5, the
    // scale is 0.96 / 2.5 = 0.384.
    const float scale = fill * 0.5f * viewHeight * (plate->size.y / screen.y) / radius_;
    const glm::quat rotation =
        camera.transform().rotation() * glm::angleAxis(glm::radians(angle_), glm::vec3(0.0f, 1.0f, 0.0f));
    copy_->transform().setLocalRotation(rotation);
    copy_->transform().setLocalScale(scale);
    // Subtracting the turned and scaled centre puts the meshes' middle on the spot; otherwise a
    // piece with an off-centre origin would circle round it.
    copy_->transform().setLocalPosition(at - rotation * (centre_ * scale));
}

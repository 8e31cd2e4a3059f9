#include "flow/CameraRig.h"

#include <initializer_list>

#include "board/ContainerController.h"
#include "data/PreferenceKeys.h"
#include "flow/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/VirtualCamera.h"
#include "platform/storage/Preferences.h"
#include "platform/timeline/Animator.h"
#include "platform/timeline/TimelinePlayer.h"

namespace {

// The free look orbits the toy's front and one side, never round to its back.
constexpr float kMinYturn = -30.0f;
constexpr float kMaxYturn = 90.0f;

void setCameraActive(const engine::Ref<engine::VirtualCamera>& camera, bool active) {
    if (camera) {
        camera->object().setActive(active);
    }
}

}  // namespace

void CameraRig::playView() {
    // 1. The play view alone.
    showOnly(c_.Focamera);

    // 2. Without a focus point the cameras keep the targets they have.
    if (engine::Object* focus = c_.SecondFocus.get()) {
        if (c_.Secondcamera) {
            c_.Secondcamera->setLookAt(focus);
        }
        if (c_.Thirdcamera) {
            c_.Thirdcamera->setLookAt(focus);
        }
    }

    // 3. A finished toy is shown for looking at, not for playing.
    ContainerController* board = c_._container.get();
    if (board && c_.engine().prefs().getString(PreferenceKeys::kirakvaKey(board->MentesName)) ==
                     PreferenceKeys::kKirakva) {
        freeLookOnly();
        setCover(false);
    }
}

void CameraRig::freeLookOnly() {
    // 1. The free-look view alone.
    showOnly(c_.FreeLookCamera);

    // 2. The free-look touch control may act from now on.
    c_.freeLook = true;
}

void CameraRig::showOnly(const engine::Ref<engine::VirtualCamera>& shown) {
    // A finish presentation still running would switch cameras back on.
    if (c_.cameraController) {
        c_.cameraController->stop();
    }
    // Switched in this order, the free-look camera comes on last and leads even if another stayed on.
    for (const engine::Ref<engine::VirtualCamera>* camera :
         {&c_.Focamera, &c_.Secondcamera, &c_.Thirdcamera, &c_.MovingLeftToRightCamrea, &c_.FreeLookCamera}) {
        setCameraActive(*camera, camera == &shown);
    }
}

void CameraRig::orbit() {
    // 1. Each moving finger turns the pivot by its own sideways movement, clamped after every finger,
    //    so the order of the fingers can matter at the ends of the orbit.
    const float dt = c_.engine().time().deltaTime;
    for (const engine::Touch& touch : c_.engine().input().touches()) {
        if (touch.phase != engine::TouchPhase::Moved) {
            continue;
        }
        c_.Yturn += dt * c_.horizontalSpeed * touch.deltaPosition.x;
        if (c_.Yturn >= kMaxYturn) {
            c_.Yturn = kMaxYturn;
        } else if (c_.Yturn <= kMinYturn) {
            c_.Yturn = kMinYturn;
        }
        if (c_.freeLookForgo) {
            c_.freeLookForgo->transform().setLocalEulerAngles({0.0f, c_.Yturn, 0.0f});
        }
    }

    // 2. Wherever the orbit has taken it, the camera keeps the toy in the middle of the view.
    if (c_.SecondFocus && c_.FreeLookCamera) {
        c_.FreeLookCamera->transform().lookAt(c_.SecondFocus->transform().position());
    }
}

void CameraRig::setCover(bool in) {
    if (c_.takaroanim) {
        c_.takaroanim->setBool("takarobe", in);
        c_.takaroanim->setBool("takaroki", !in);
    }
}

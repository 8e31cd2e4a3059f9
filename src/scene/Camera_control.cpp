#include "scene/Camera_control.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

const engine::FieldTable& Camera_control::fields() {
    static const engine::FieldTable table = engine::FieldTable::of<Camera_control>()
                                                .add("_director", &Camera_control::_director)
                                                .add("almenuCanvas", &Camera_control::almenuCanvas)
                                                .add("knotmenucanvas", &Camera_control::knotmenucanvas)
                                                .add("mainCam", &Camera_control::mainCam)
                                                .op("knotmenuOpen", &Camera_control::knotmenuOpen)
                                                .op("knotmenuOFF", &Camera_control::knotmenuOFF);
    return table;
}

// Asked at creation so that the rate holds from the very first frame the window paces.
void Camera_control::awake() {
    engine().time().targetFrameRate = 60;
}

void Camera_control::start() {
    mainCam = engine::refTo(getComponent<engine::Camera>());
    _director = engine::refTo(getComponent<engine::TimelinePlayer>());
    // Both menus open only on request; whatever the scene was saved with, the room opens without them.
    if (almenuCanvas) {
        almenuCanvas->setEnabled(false);
    }
    if (knotmenucanvas) {
        knotmenucanvas->setEnabled(false);
    }
}

void Camera_control::knotmenuOpen() {
    if (_director) {
        _director->play();
    }
}

void Camera_control::knotmenuOFF() {
    cancelSequences();
    if (_director) {
        _director->stop();
    }
}

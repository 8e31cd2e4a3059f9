#include "scene/Camera_control.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

void Camera_control::describe(engine::Fields& f) {
    f.add("_director", _director);
    f.add("almenuCanvas", almenuCanvas);
    f.add("knotmenucanvas", knotmenucanvas);
    f.add("mainCam", mainCam);
    f.op("knotmenuOpen", [this] { knotmenuOpen(); });
    f.op("knotmenuOFF", [this] { knotmenuOFF(); });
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

/*
 * Hands each component class of the room to the registry by its type alone, with no state kept
 * here, which is why the full header of each class is included.
 */
#include "scene/SceneComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "scene/AlmenuControl.h"
#include "scene/Camera_control.h"
#include "scene/CloudController.h"
#include "scene/Comic.h"
#include "scene/DirectionalLightColntroller.h"
#include "scene/Fps_Counter.h"
#include "scene/LookAtController.h"
#include "scene/MenuCamcontrol.h"
#include "scene/Pathfinder.h"
#include "scene/PicRenderTexture.h"
#include "scene/RoomMusic.h"
#include "scene/RoomPhoto.h"
#include "scene/RoomSettings.h"
#include "scene/Scene_Manger.h"
#include "scene/TurnOFF.h"
#include "scene/padloController.h"
#include "scene/reflectionColor.h"

// A new component class needs both its include above and its own add line here; with the include
// alone this function registers nothing for it.
void registerSceneComponents(engine::ComponentRegistry& registry) {
    registry.add<Camera_control>();
    registry.add<MenuCamcontrol>();
    registry.add<CloudController>();
    registry.add<Pathfinder>();
    registry.add<Comic>();
    registry.add<LookAtController>();
    registry.add<padloController>();
    registry.add<TurnOFF>();
    registry.add<AlmenuControl>();
    registry.add<reflectionColor>();
    registry.add<Scene_Manger>();
    registry.add<DirectionalLightColntroller>();
    registry.add<PicRenderTexture>();
    registry.add<RoomMusic>();
    registry.add<RoomPhoto>();
    registry.add<RoomSettings>();
    registry.add<Fps_Counter>();
}

#include "app/GameComponents.h"

#include "board/BoardComponents.h"
#include "data/DataComponents.h"
#include "flow/FlowComponents.h"
#include "menu/MenuComponents.h"
#include "platform/core/ComponentRegistry.h"
#include "scene/SceneComponents.h"

void registerGameComponents(engine::ComponentRegistry& registry) {
    registerBoardComponents(registry);
    registerFlowComponents(registry);
    registerDataComponents(registry);
    registerMenuComponents(registry);
    registerSceneComponents(registry);
}

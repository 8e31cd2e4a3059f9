/*
 * Adds the engine layer's component types to the registry it is handed, one call for each type,
 * and keeps no state of its own.
 */
#include "platform/EngineComponents.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/render/VirtualCamera.h"
#include "platform/timeline/Animator.h"
#include "platform/timeline/TimelinePlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Label3D.h"
#include "platform/ui/PortraitRect.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ShortRect.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/VerticalLayout.h"

namespace engine {

// A new component kind needs both its include above and a line here. Each type goes in as a
// template argument with no name or factory beside it, so whatever the registry stores about a
// kind has to come from the type itself. The registry belongs to the caller and is changed in
// place.
void registerEngineComponents(ComponentRegistry& registry) {
    registry.add<BoxCollider>();
    registry.add<SphereCollider>();
    registry.add<Rigidbody>();
    registry.add<Renderer>();
    registry.add<Camera>();
    registry.add<VirtualCamera>();
    registry.add<Light>();
    registry.add<TimelinePlayer>();
    registry.add<Animator>();
    registry.add<AudioSource>();
    registry.add<Canvas>();
    registry.add<UiRect>();
    registry.add<PortraitRect>();
    registry.add<ShortRect>();
    registry.add<Label>();
    registry.add<Label3D>();
    registry.add<Image>();
    registry.add<Button>();
    registry.add<ScrollView>();
    registry.add<VerticalLayout>();
    registry.add<FadeGroup>();
}

}  // namespace engine

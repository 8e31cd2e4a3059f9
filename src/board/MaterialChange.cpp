#include "board/MaterialChange.h"

#include "platform/core/AssetField.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

void MaterialChange::describe(engine::Fields& f) {
    f.add("mymat", mymat);
    f.add("mrend", mrend);
}

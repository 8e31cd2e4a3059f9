/*
 * Exposes the remembered material and its renderer as named fields, through a table built on the
 * first call and returned again by later ones.
 */
#include "board/MaterialChange.h"

#include "platform/core/AssetField.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

const engine::FieldTable& MaterialChange::fields() {
    static const engine::FieldTable table = engine::FieldTable::of<MaterialChange>()
                                                .add("mymat", &MaterialChange::mymat)
                                                .add("mrend", &MaterialChange::mrend);
    return table;
}

/*
 * Switches the check bar between a scrolling arrow and its empty look. The start step takes the
 * renderer and its material; after that each update picks the look from savbe alone, which
 * Selectobject sets as a ring piece enters or leaves the bar. Both looks are applied anew every
 * frame, so a change of savbe shows at the next update.
 */
#include "board/ellenorzosavcontroller.h"

#include "platform/core/AssetField.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

const engine::FieldTable& ellenorzosavcontroller::fields() {
    static const engine::FieldTable table = engine::FieldTable::of<ellenorzosavcontroller>()
                                                .add("mymat", &ellenorzosavcontroller::mymat)
                                                .add("secondMat", &ellenorzosavcontroller::secondMat)
                                                .add("speed", &ellenorzosavcontroller::speed)
                                                .add("yy", &ellenorzosavcontroller::yy)
                                                .add("savbe", &ellenorzosavcontroller::savbe)
                                                .add("mrend", &ellenorzosavcontroller::mrend)
                                                .add("nyilTex", &ellenorzosavcontroller::nyilTex)
                                                .add("defaultTex", &ellenorzosavcontroller::defaultTex);
    return table;
}

void ellenorzosavcontroller::start() {
    auto* renderer = getComponent<engine::Renderer>();
    if (!renderer) {
        // Logged once here; update then returns quietly for as long as mrend or mymat is unset.
        engine().log().error("check bar '" + object().path() + "' has no Renderer");
        return;
    }
    mrend = engine::refTo(renderer);
    // The renderer's own copy: scrolling it must not move the arrow of anything else.
    mymat = renderer->material();
}

void ellenorzosavcontroller::update() {
    if (!mrend || !mymat) {
        return;
    }
    if (savbe) {
        mymat->setTexture(engine::Material::kBaseMap, nyilTex);
        // Scaled by frame time, so a speed of 0.5 moves the arrow half a texture per second at any
        // frame rate.
        yy += speed * engine().time().deltaTime;
        mrend->setMaterial(mymat);
        // The arrow runs along the texture's second axis.
        mymat->setTextureOffset(engine::Material::kBaseMap, {0.0f, -yy});
    } else {
        mrend->setMaterial(secondMat);
        // Texture and offset are reset but yy is kept, so the next contact resumes the scroll
        // where it stopped.
        mymat->setTexture(engine::Material::kBaseMap, defaultTex);
        mymat->setTextureOffset(engine::Material::kBaseMap, {0.0f, 0.0f});
    }
}

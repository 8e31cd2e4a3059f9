#include "board/ellenorzosavcontroller.h"

#include "platform/core/AssetField.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

void ellenorzosavcontroller::describe(engine::Fields& f) {
    f.add("mymat", mymat);
    f.add("secondMat", secondMat);
    f.add("speed", speed);
    f.add("yy", yy);
    f.add("savbe", savbe);
    f.add("mrend", mrend);
    f.add("nyilTex", nyilTex);
    f.add("defaultTex", defaultTex);
}

void ellenorzosavcontroller::start() {
    auto* renderer = getComponent<engine::Renderer>();
    if (!renderer) {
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
        mymat->setTexture(kTextureProperty, nyilTex);
        yy += speed * engine().time().deltaTime;
        mrend->setMaterial(mymat);
        // The arrow runs along the texture's second axis.
        mymat->setTextureOffset(kTextureProperty, {0.0f, -yy});
    } else {
        mrend->setMaterial(secondMat);
        mymat->setTexture(kTextureProperty, defaultTex);
        mymat->setTextureOffset(kTextureProperty, {0.0f, 0.0f});
    }
}

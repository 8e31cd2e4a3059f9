/*
 * Keeps an offscreen framebuffer with a colour texture and a depth buffer, rebuilt when another
 * size is asked for. Binding also sets the viewport, so drawing can follow directly. The object
 * owns the GL names, so their context must be current whenever it binds, releases or is destroyed.
 */
#include "platform/backends/SceneTarget.h"

#include "platform/backends/GlApi.h"

namespace engine {

SceneTarget::~SceneTarget() {
    release();
}

void SceneTarget::release() {
    if (framebuffer_) {
        gl().DeleteFramebuffers(1, &framebuffer_);
        gl().DeleteTextures(1, &color_);
        gl().DeleteRenderbuffers(1, &depth_);
    }
    // Zeroed names make a second release harmless.
    framebuffer_ = color_ = depth_ = 0;
    size_ = glm::ivec2(0);
    complete_ = false;
}

bool SceneTarget::bind(glm::ivec2 size) {
    if (size != size_) {
        release();
        // Kept even if the framebuffer proves incomplete, so a failed size is not retried on every
        // call.
        size_ = size;
        gl().GenTextures(1, &color_);
        gl().BindTexture(GL_TEXTURE_2D, color_);
        // This storage cannot be resized, hence a new texture for each size.
        gl().TexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size.x, size.y);
        // The smoothing pass reads between pixels on purpose, and never outside the picture.
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl().GenRenderbuffers(1, &depth_);
        gl().BindRenderbuffer(GL_RENDERBUFFER, depth_);
        gl().RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        gl().GenFramebuffers(1, &framebuffer_);
        gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        gl().FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        complete_ = gl().CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        gl().BindTexture(GL_TEXTURE_2D, 0);
    }
    gl().BindFramebuffer(GL_FRAMEBUFFER, complete_ ? framebuffer_ : 0);
    gl().Viewport(0, 0, size.x, size.y);
    return complete_;
}

}  // namespace engine

#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace engine {

class GlProgram;

// Smooths the stair-stepped edges of a drawn picture where the window has no multisampling: copies the
// picture to the framebuffer bound, and on each pixel of an edge (a step in brightness) blends in what
// lies across the edge, by how far the pixel stands from the ends of that step along the edge. A long,
// nearly level edge so gets a ramp of intermediate shades, as multisampling would give it; flat areas
// and text-sized detail away from edges keep their exact colours.
class EdgeSmoothing {
  public:
    // Null, with the reason in `error`, when the shaders do not build.
    static std::unique_ptr<EdgeSmoothing> create(std::string& error);
    ~EdgeSmoothing();

    // Draws `texture` (`size` pixels, linearly filtered, clamped at its edges) pixel for pixel into the
    // framebuffer bound, whose viewport must be as large and at its origin, and whose depth buffer it
    // uses and leaves changed.
    void draw(unsigned texture, glm::ivec2 size) const;

  private:
    EdgeSmoothing() = default;

    struct Pass {
        bool build(const char* body, std::string& error);
        void draw(glm::ivec2 pixels, float depth) const;

        std::unique_ptr<GlProgram> program;
        int texel = -1;
    };

    Pass flat_;  // copies the pixels off the edges
    Pass edge_;  // smooths the rest
};

}  // namespace engine

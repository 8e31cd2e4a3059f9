#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include <glm/gtc/constants.hpp>

#include "platform/render/Mesh.h"

using engine::FieldError;
using engine::Json;
using engine::Mesh;

namespace {

struct ShapeCase {
    // Both the JSON the mesh is built from and the label that a failure is traced with.
    const char* description;
    glm::vec3 min;
    glm::vec3 max;
    float volume;  // of the true shape; facets make the mesh a little smaller
    bool closed;
};

const float kPi = glm::pi<float>();

const ShapeCase kShapes[] = {
    {R"({"shape": "box", "size": [1, 2, 3]})", {-0.5f, -1, -1.5f}, {0.5f, 1, 1.5f}, 6.0f, true},
    {R"({"shape": "sphere", "radius": 2})", glm::vec3(-2), glm::vec3(2), 4.0f / 3.0f * kPi * 8.0f, true},
    {R"({"shape": "cylinder", "radius": 1, "height": 3})", {-1, -1.5f, -1}, {1, 1.5f, 1}, kPi * 3.0f, true},
    {R"({"shape": "cone", "radius": 1, "height": 2})", {-1, -1, -1}, {1, 1, 1}, kPi * 2.0f / 3.0f, true},
    {R"({"shape": "capsule", "radius": 0.5, "height": 3})",
     {-0.5f, -1.5f, -0.5f},
     {0.5f, 1.5f, 0.5f},
     kPi * 0.25f * 2.0f + 4.0f / 3.0f * kPi * 0.125f,
     true},
    // Exactly a sphere: the straight part between the round ends has no length.
    {R"({"shape": "capsule", "radius": 1, "height": 2})", glm::vec3(-1), glm::vec3(1), 4.0f / 3.0f * kPi,
     true},
    {R"({"shape": "torus", "radius": 2, "tubeRadius": 0.5})",
     {-2.5f, -0.5f, -2.5f},
     {2.5f, 0.5f, 2.5f},
     2.0f * kPi* kPi * 2.0f * 0.25f,
     true},
    {R"({"shape": "plane", "size": [4, 2]})", {-2, 0, -1}, {2, 0, 1}, 0.0f, false},
};

// Twice the area of the triangle, along the normal of its front.
glm::vec3 frontArea(const Mesh::Vertex& a, const Mesh::Vertex& b, const Mesh::Vertex& c) {
    return glm::cross(b.position - a.position, c.position - a.position);
}

// `volumeShare`: how much smaller than the true shape its facets may make the mesh.
void expectWellFormed(const Mesh& mesh, const ShapeCase& shape, float volumeShare) {
    {
        const auto& vertices = mesh.vertices();
        const auto& indices = mesh.indices();
        ASSERT_FALSE(indices.empty());
        ASSERT_EQ(indices.size() % 3, 0u);
        for (std::uint32_t index : indices) {
            ASSERT_LT(index, vertices.size());
        }

        glm::vec3 min(INFINITY), max(-INFINITY);
        for (const Mesh::Vertex& v : vertices) {
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
            EXPECT_GE(v.uv.x, 0.0f);
            EXPECT_LE(v.uv.x, 1.0f);
            EXPECT_GE(v.uv.y, 0.0f);
            EXPECT_LE(v.uv.y, 1.0f);
            min = glm::min(min, v.position);
            max = glm::max(max, v.position);
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(min[axis], shape.min[axis], 1e-5f) << "axis " << axis;
            EXPECT_NEAR(max[axis], shape.max[axis], 1e-5f) << "axis " << axis;
        }

        glm::vec3 totalArea(0.0f);
        float volume = 0.0f;
        std::vector<std::size_t> backFacing, mirrored;
        for (std::size_t t = 0; t < indices.size(); t += 3) {
            const Mesh::Vertex& a = vertices[indices[t]];
            const Mesh::Vertex& b = vertices[indices[t + 1]];
            const Mesh::Vertex& c = vertices[indices[t + 2]];
            const glm::vec3 area = frontArea(a, b, c);
            ASSERT_GT(glm::length(area), 1e-7f) << "a triangle without area at " << t;
            // The winding must agree with the normals, or the backend culls the wrong side.
            if (glm::dot(area, a.normal + b.normal + c.normal) <= 0.0f) {
                backFacing.push_back(t / 3);
            }
            // Seen from the front, the picture's u runs right and v up: its triangle in the picture
            // turns the same way as on the screen, clockwise.
            const glm::vec2 du = b.uv - a.uv;
            const glm::vec2 dv = c.uv - a.uv;
            if (du.x * dv.y - du.y * dv.x >= 0.0f) {
                mirrored.push_back(t / 3);
            }
            totalArea += area;
            volume += glm::dot(a.position, glm::cross(b.position, c.position)) / 6.0f;
        }
        EXPECT_TRUE(backFacing.empty())
            << backFacing.size() << " triangles wound against their normals, first " << backFacing.front();
        EXPECT_TRUE(mirrored.empty())
            << mirrored.size() << " triangles with a mirrored picture, first " << mirrored.front();
        if (shape.closed) {
            // A closed surface has no holes: its front areas cancel out.
            EXPECT_NEAR(glm::length(totalArea), 0.0f, 1e-3f);
            EXPECT_NEAR(volume, shape.volume, shape.volume * volumeShare);
        } else {
            EXPECT_NEAR(totalArea.y / 2.0f, (max.x - min.x) * (max.z - min.z), 1e-4f);
        }
    }
}

TEST(MeshTest, GeneratedShapesAreWellFormed) {
    for (const ShapeCase& shape : kShapes) {
        SCOPED_TRACE(shape.description);
        const auto mesh = Mesh::fromJson(Json::parse(shape.description));
        expectWellFormed(*mesh, shape, 0.04f);
        // And so with the fewest steps, as where it is seen smallest.
        if (const std::shared_ptr<const Mesh> fewest = mesh->seenAt(0.1f)) {
            SCOPED_TRACE("with the fewest steps");
            EXPECT_LT(fewest->indices().size(), mesh->indices().size());
            expectWellFormed(*fewest, shape, 0.12f);  // a ring's tube in 8 steps holds 90 % of a circle
        }
    }
}

TEST(MeshTest, RoundShapesAreSmooth) {
    // Every point of a sphere faces straight away from its centre.
    const auto sphere = Mesh::sphere(1.5f);
    for (const Mesh::Vertex& v : sphere->vertices()) {
        EXPECT_NEAR(glm::length(v.position), 1.5f, 1e-5f);
        EXPECT_NEAR(glm::dot(v.normal, glm::normalize(v.position)), 1.0f, 1e-4f);
    }
}

TEST(MeshTest, AuthoredShapesFillInTheirDefaults) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"shape": "box"})", R"({"shape": "box", "size": [1, 1, 1]})"},
        {R"({"shape": "sphere"})", R"({"shape": "sphere", "radius": 0.5})"},
        {R"({"shape": "cylinder", "height": 4})", R"({"shape": "cylinder", "radius": 0.5, "height": 4})"},
        {R"({"shape": "cone", "radius": 2})", R"({"shape": "cone", "radius": 2, "height": 1})"},
        {R"({"shape": "capsule"})", R"({"shape": "capsule", "radius": 0.5, "height": 2})"},
        {R"({"shape": "torus"})", R"({"shape": "torus", "radius": 0.5, "tubeRadius": 0.25})"},
        {R"({"shape": "plane", "size": [3, 2]})", R"({"shape": "plane", "size": [3, 2]})"},
    };
    for (const auto& [authored, full] : cases) {
        Json written;
        Mesh::fromJson(Json::parse(authored))->toJson(written);
        // A 1 matches a 1.0 here, as nlohmann's numbers compare by value and not by their stored
        // type.
        EXPECT_EQ(written, Json::parse(full)) << authored;
        // What the console shows reads back as the same mesh.
        Json again;
        Mesh::fromJson(written)->toJson(again);
        EXPECT_EQ(again, written);
    }
}

TEST(MeshTest, BadDescriptionsAreRefusedWithTheReason) {
    // The last two sit near the limits: a capsule of radius 1 needs a height of 2, so 1.5 is too
    // short, and a tube as thick as the torus radius is refused already at equality.
    const std::pair<const char*, const char*> cases[] = {
        {R"("sphere")", "expected {\"shape\": NAME, ...}"},
        {R"({"radius": 1})", "expected {\"shape\": NAME, ...}"},
        {R"({"shape": "cube"})", "unknown shape 'cube'"},
        {R"({"shape": "sphere", "radius": 0})", "radius: expected a positive number, not 0"},
        {R"({"shape": "sphere", "radius": -1})", "radius: expected a positive number"},
        {R"({"shape": "sphere", "radius": "big"})", "radius: expected a positive number"},
        {R"({"shape": "sphere", "size": [1, 1, 1]})", "unknown key 'size' for a sphere"},
        {R"({"shape": "box", "size": [1, 0, 1]})", "size: expected 3 positive numbers"},
        {R"({"shape": "box", "size": [1, 1]})", "size: expected 3 positive numbers"},
        {R"({"shape": "plane", "size": [1, 1, 1]})", "size: expected 2 positive numbers"},
        {R"({"shape": "capsule", "radius": 1, "height": 1.5})", "at least twice its radius"},
        {R"({"shape": "torus", "radius": 1, "tubeRadius": 1})", "less than its radius"},
    };
    for (const auto& [description, message] : cases) {
        try {
            Mesh::fromJson(Json::parse(description));
            ADD_FAILURE() << description << " was accepted";
        } catch (const FieldError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos)
                << description << ": " << e.what();
        }
    }
}

}  // namespace

// How far the chords of a circle of `radius` in `steps` steps stray inside it, in pixels.
float strayPixels(float radius, int steps, float pixelsPerUnit) {
    return radius * (1.0f - std::cos(kPi / static_cast<float>(steps))) * pixelsPerUnit;
}

// A ring's steps round its outer edge, and round its tube (where the tube crosses +z).
std::pair<int, int> ringSteps(const Mesh& ring, float outer) {
    int round = 0;
    int tube = 0;
    for (const Mesh::Vertex& v : ring.vertices()) {
        const float fromAxis = glm::length(glm::vec2(v.position.x, v.position.z));
        round += std::abs(v.position.y) < 1e-5f && std::abs(fromAxis - outer) < 1e-4f;
        tube += std::abs(v.position.x) < 1e-5f && v.position.z > 0.0f;
    }
    // The seam's points are made twice, for their two picture coordinates, and so is the tube's.
    return {round - 1, tube / 2 - 1};
}

TEST(MeshTest, ARingSeenSmallerTakesTheStepsItsSizeOnTheScreenNeeds) {
    const float tubeRadius = 0.4f;
    const float outer = 12.4f;
    const auto ring = Mesh::torus(outer - tubeRadius, tubeRadius);
    const auto [allRound, allTube] = ringSteps(*ring, outer);
    EXPECT_EQ(ring->seenAt(200.0f), nullptr) << "seen as large as made for, it needs all its steps";
    std::size_t previous = ring->indices().size();
    // Made to stray from circles by a fiftieth of a unit: for the largest screen, where the room's ring
    // spans about 50 pixels a unit.
    for (const float pixelsPerUnit : {25.0f, 12.0f, 8.0f}) {
        SCOPED_TRACE(pixelsPerUnit);
        const std::shared_ptr<const Mesh> seen = ring->seenAt(pixelsPerUnit);
        ASSERT_NE(seen, nullptr);
        EXPECT_LT(seen->indices().size(), previous);
        previous = seen->indices().size();
        // Within half a pixel of circles, unless at the fewest steps a ring keeps.
        const auto [round, tube] = ringSteps(*seen, outer);
        EXPECT_LT(round * tube, allRound * allTube);
        EXPECT_TRUE(strayPixels(outer, round, pixelsPerUnit) <= 0.5f || round == 32) << round << " round";
        EXPECT_TRUE(strayPixels(tubeRadius, tube, pixelsPerUnit) <= 0.5f || tube == 8)
            << tube << " round the tube";
        EXPECT_EQ(ring->seenAt(pixelsPerUnit * 1.01f), seen) << "made again for a slightly nearer ring";
    }
    EXPECT_EQ(ring->seenAt(0.5f), ring->seenAt(8.0f)) << "seen smaller still, it keeps the fewest";
    EXPECT_EQ(Mesh::box(glm::vec3(1.0f))->seenAt(0.1f), nullptr);
}

TEST(MeshTest, ABallSeenSmallTakesFewerStepsWithinHalfAPixel) {
    const auto ball = Mesh::sphere(1.0f);
    EXPECT_EQ(ball->seenAt(60.0f), nullptr) << "as large as the largest ball of the finish view";
    const std::shared_ptr<const Mesh> small = ball->seenAt(20.0f);
    ASSERT_NE(small, nullptr);
    // The equator's steps, and as many rows to the step as before, so that it stays as round both ways.
    int equator = 0;
    for (const Mesh::Vertex& v : small->vertices()) {
        equator += std::abs(v.position.y) < 1e-5f;
    }
    const int steps = equator - 1;
    EXPECT_LT(steps, 24);
    EXPECT_LE(strayPixels(1.0f, steps, 20.0f), 0.5f);
    EXPECT_EQ(small->vertices().size(), static_cast<std::size_t>((steps + 1) * (steps / 2 + 1)));
}

#pragma once
#include "engine/render/Font.h"
#include "engine/render/Rect2D.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextureAtlas.h"

#include <glm/mat3x3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Korvan::Engine {

// Draws the UI in one pass over the frame: solid and rounded rectangles, triangles, images and
// text, from two atlas textures (pictures, glyphs), batched until the clip rectangle changes. Coordinates are
// window pixels from the top-left corner; colours are straight RGBA 0..1. Needs a current context.
class UiPainter final {
public:
    UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;
    ~UiPainter();

    // Shader, buffers, atlases and the default font (from font, what Font::Read took from its
    // files). False with error set when GL refuses.
    bool Init(std::string& error, Font::Source font);
    bool Init(std::string& error) { return Init(error, Font::Read(Font::DefaultFile())); }
    const Font* DefaultFont() const { return font_.get(); }

    void Begin(int width, int height);
    void FillRect(const Rect2D& rect, glm::vec4 color);
    // Corners rounded by radius px (clamped to half the shorter side), edges anti-aliased.
    void FillRoundedRect(const Rect2D& rect, float radius, glm::vec4 color);
    void FillTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color);
    void DrawImage(const Rect2D& rect, const AtlasRegion& region, glm::vec4 tint = glm::vec4(1.0f));
    // A picture registered in Sprites; an unknown name draws nothing (logged once per name).
    void DrawSprite(const Rect2D& rect, std::string_view name, glm::vec4 tint = glm::vec4(1.0f));
    // Returns the box the text takes (see TextLayout).
    Rect2D DrawText(const Rect2D& box, std::string_view text, const TextStyle& style, glm::vec4 color);
    // What is drawn from now on is carried through this 2D placement (screen pixels to screen
    // pixels, e.g. a turn about a pivot), until set again; Begin resets it.
    void SetPlacement(const glm::mat3& placement);
    // Nested clips intersect; drawing outside the innermost one is cut away (clips do not turn).
    void PushClip(const Rect2D& rect);
    void PopClip();
    void End();

    int DrawCallsLastFrame() const { return drawCallsLastFrame_; }
    const AtlasRegion* SpriteRegion(std::string_view name);

private:
    struct Vertex {
        float x, y, u, v;
        std::uint8_t r, g, b, a;
        float mode, p0, p1, p2;  // mode 0 picture, 1 glyph distance field, 2 rounded rectangle, 3 glyph coverage
    };

    glm::vec2 Place(glm::vec2 p) const;
    void Quad(const Rect2D& rect, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color, float mode, glm::vec3 params);
    void Flush();
    void UploadAtlases();
    static void Upload(TextureAtlas& atlas, unsigned int texture, std::uint64_t& uploaded);
    void SyncSprites();
    void ApplyClip();

    TextureAtlas atlas_;       // white and the sprites
    TextureAtlas glyphAtlas_;  // the font's pictures, single-channel
    std::unique_ptr<Font> font_;
    TextLayout layout_;
    std::vector<GlyphQuad> glyphs_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Rect2D> clips_;
    glm::mat3 placement_{1.0f};
    bool placed_ = false;  // placement_ is not the identity
    std::map<std::string, AtlasRegion, std::less<>> sprites_;
    std::map<std::string, bool, std::less<>> missingSprites_;
    std::uint64_t spritesRevision_ = 0;
    std::uint64_t uploadedRevision_ = 0;  // 0: not made yet
    std::uint64_t uploadedGlyphsRevision_ = 0;
    int width_ = 0;
    int height_ = 0;
    int drawCalls_ = 0;
    int drawCallsLastFrame_ = 0;

    std::unique_ptr<ShaderProgram> shader_;
    int screenLocation_ = -1;
    int atlasLocation_ = -1;
    int glyphsLocation_ = -1;
    unsigned int vao_ = 0;
    unsigned int vbo_ = 0;
    unsigned int ibo_ = 0;
    unsigned int texture_ = 0;
    unsigned int glyphTexture_ = 0;
};

}

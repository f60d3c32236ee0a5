/*
 * Collects UI shapes as vertices and indices and draws them with one shader that picks its method
 * by a mode number stored in the vertices. Init comes first, then for a frame Begin, the drawing
 * calls and End. Quad and FillTriangle append to the shared batch, and Flush sends it to GL when
 * the clip changes or the frame ends, after bringing the textures up to date from the atlases.
 * Shapes in a batch keep the order of their calls, so later ones cover earlier ones.
 */
#include "engine/render/UiPainter.h"

#include "engine/core/Log.h"
#include "engine/render/Sprites.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Korvan::Engine {

namespace {

// Flips y, as GL's points up: in an 800 by 600 window the pixel corner (0, 0) lands at (-1, 1),
// the top left.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aParams;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vParams = aParams;
    vec2 ndc = aPosition / uScreen * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

// The mode is equal at all corners of a shape, and the comparisons fall between its whole values,
// so interpolation cannot pick another branch. For distance fields the width of the soft edge
// follows fwidth, and so the size on screen. For a rounded rectangle with half size (50, 20) and
// radius 20, the corner (50, 20) gives q = (20, 20) and outside = 28.3 - 20 = 8.3, hence no
// coverage; on the outline outside is 0 and coverage is half.
constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
uniform sampler2D uAtlas;
uniform sampler2D uGlyphs;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 color = vColor;
    if (vParams.x < 0.5) {
        color *= texture(uAtlas, vUv);
    } else if (vParams.x < 1.5) {
        float d = texture(uGlyphs, vUv).r;
        float w = max(fwidth(d) * 0.75, 1e-4);
        color.a *= smoothstep(0.5 - w, 0.5 + w, d);
    } else if (vParams.x > 2.5) {
        color.a *= texture(uGlyphs, vUv).r;
    } else {
        // vUv: px from the centre; params: half size and corner radius.
        vec2 q = abs(vUv) - vParams.yz + vec2(vParams.w);
        float outside = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vParams.w;
        color.a *= clamp(0.5 - outside, 0.0, 1.0);
    }
    fragColor = color;
}
)";

// Clamping first keeps colours beyond 0..1 from wrapping in the byte; 0.5 becomes 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}

// The icons take about 600 rows of their atlas, the glyphs about 1,260 of theirs.
UiPainter::UiPainter() : atlas_(1024), glyphAtlas_(2048, TextureAtlas::Channels::Gray) {}

// Handles still at zero are skipped, so a painter whose Init did not run makes none of these GL
// calls. Otherwise the context must still be current.
UiPainter::~UiPainter() {
    if (texture_) glDeleteTextures(1, &texture_);
    if (glyphTexture_) glDeleteTextures(1, &glyphTexture_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// A shader that does not build ends Init, but a font that does not load is logged and Init still
// succeeds; DrawText then draws nothing.
bool UiPainter::Init(std::string& error, Font::Source font) {
    shader_ = std::make_unique<ShaderProgram>();
    if (!shader_->Build("ui", kVertex, kFragment, error)) return false;
    screenLocation_ = shader_->Uniform("uScreen");
    atlasLocation_ = shader_->Uniform("uAtlas");
    glyphsLocation_ = shader_->Uniform("uGlyphs");

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array records this binding, so Flush gets the index buffer back just by binding
    // vao_.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // Normalised, so bytes 0..255 arrive in the shader as 0..1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, mode)));
    glBindVertexArray(0);

    for (unsigned int* texture : {&texture_, &glyphTexture_}) {
        glGenTextures(1, texture);
        glBindTexture(GL_TEXTURE_2D, *texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    font_ = std::make_unique<Font>();
    std::string fontError;
    // Copied now, because font is moved from before the message needs its name.
    const std::string fontFile = font.file.string();
    if (!font_->Load(std::move(font), glyphAtlas_, fontError)) {
        Log::Error("font {} cannot be loaded ({}); text is not drawn", fontFile, fontError);
        font_.reset();
    }
    vertices_.reserve(16384);
    indices_.reserve(24576);
    glyphs_.reserve(1024);
    clips_.reserve(16);
    return true;
}

void UiPainter::UploadAtlases() {
    Upload(atlas_, texture_, uploadedRevision_);
    Upload(glyphAtlas_, glyphTexture_, uploadedGlyphsRevision_);
}

void UiPainter::Upload(TextureAtlas& atlas, unsigned int texture, std::uint64_t& uploaded) {
    // An atlas starts at revision 1 and uploaded at 0, so the first call passes even when no
    // picture was added.
    if (uploaded == atlas.Revision()) return;
    const bool gray = atlas.Format() == TextureAtlas::Channels::Gray;
    const GLenum format = gray ? GL_RED : GL_RGBA;
    const std::uint8_t* pixels = gray ? atlas.GrayPixels().data() : atlas.Pixels().rgba.data();
    const std::size_t row = static_cast<std::size_t>(atlas.Size()) * (gray ? 1 : 4);
    int first = 0, end = 0;
    atlas.TakeChangedRows(first, end);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are packed without gaps, and a gray row need not be a multiple of GL's default
    // alignment of 4, which is put back below.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (uploaded == 0) {
        // Made whole once; after that only the rows that changed go up (the icons at the menu's start).
        glTexImage2D(GL_TEXTURE_2D, 0, gray ? GL_R8 : GL_RGBA8, atlas.Size(), atlas.Size(), 0, format, GL_UNSIGNED_BYTE, pixels);
    } else if (end > first) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, atlas.Size(), end - first, format, GL_UNSIGNED_BYTE,
                        pixels + static_cast<std::size_t>(first) * row);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    uploaded = atlas.Revision();
}

void UiPainter::SyncSprites() {
    if (spritesRevision_ == Sprites::Revision()) return;
    // Noted before the loop, so a picture that does not fit is logged and tried again only once
    // the registry moves, not at every lookup.
    spritesRevision_ = Sprites::Revision();
    for (const auto& [name, picture] : Sprites::All()) {
        auto it = sprites_.find(name);
        if (it != sprites_.end() && it->second.width == picture.width && it->second.height == picture.height) continue;
        // A picture whose size changed gets a new place; its old one stays taken, because the
        // atlas only adds.
        const AtlasRegion region = atlas_.Add(picture);
        if (!region.Valid()) {
            Log::Error("sprite '{}' ({}x{}) does not fit the UI atlas and is not drawn", name, picture.width, picture.height);
            continue;
        }
        sprites_[name] = region;
    }
}

const AtlasRegion* UiPainter::SpriteRegion(std::string_view name) {
    SyncSprites();
    const auto it = sprites_.find(name);
    // Map entries stay put when others are added, so the pointer lasts as long as the painter; a
    // resized sprite changes the region behind it.
    return it != sprites_.end() ? &it->second : nullptr;
}

// Needs no Flush, since corners are transformed as they are appended and earlier shapes keep their
// own placement.
void UiPainter::SetPlacement(const glm::mat3& placement) {
    placement_ = placement;
    placed_ = placement != glm::mat3(1.0f);
}

// The third component is dropped without a division, so the matrix has to be affine.
glm::vec2 UiPainter::Place(glm::vec2 p) const { return placed_ ? glm::vec2(placement_ * glm::vec3(p, 1.0f)) : p; }

void UiPainter::Begin(int width, int height) {
    SetPlacement(glm::mat3(1.0f));
    // At least 1, because the vertex shader divides by the screen size.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    vertices_.clear();
    indices_.clear();
    clips_.clear();
    drawCalls_ = 0;
    SyncSprites();
}

// Corners run from the top left through top right and bottom right to bottom left, and share the
// diagonal from 0 to 2. Only positions go through Place; the texture coordinates stay unturned, so
// a rounded rectangle's outline turns along with it.
void UiPainter::Quad(const Rect2D& rect, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color, float mode, glm::vec3 params) {
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    const std::uint8_t r = Byte(color.r), g = Byte(color.g), b = Byte(color.b), a = Byte(color.a);
    const glm::vec2 p0 = Place(rect.min), p1 = Place({rect.max.x, rect.min.y}), p2 = Place(rect.max),
                    p3 = Place({rect.min.x, rect.max.y});
    vertices_.push_back({p0.x, p0.y, uvMin.x, uvMin.y, r, g, b, a, mode, params.x, params.y, params.z});
    vertices_.push_back({p1.x, p1.y, uvMax.x, uvMin.y, r, g, b, a, mode, params.x, params.y, params.z});
    vertices_.push_back({p2.x, p2.y, uvMax.x, uvMax.y, r, g, b, a, mode, params.x, params.y, params.z});
    vertices_.push_back({p3.x, p3.y, uvMin.x, uvMax.y, r, g, b, a, mode, params.x, params.y, params.z});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
}

void UiPainter::FillRect(const Rect2D& rect, glm::vec4 color) {
    if (color.a <= 0.0f || rect.Width() <= 0.0f || rect.Height() <= 0.0f) return;
    // Reading white from the picture atlas lets solid shapes use mode 0 and share a batch with
    // images.
    const AtlasRegion& white = atlas_.White();
    Quad(rect, white.uvMin, white.uvMax, color, 0.0f, {});
}

void UiPainter::FillRoundedRect(const Rect2D& rect, float radius, glm::vec4 color) {
    if (color.a <= 0.0f || rect.Width() <= 0.0f || rect.Height() <= 0.0f) return;
    const glm::vec2 half = rect.Size() * 0.5f;
    // A 100 by 40 rectangle with radius 30 gets 20, which makes its short ends half circles.
    const float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    Quad(rect, -half, half, color, 2.0f, {half.x, half.y, r});
}

void UiPainter::FillTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color) {
    if (color.a <= 0.0f) return;
    const glm::vec2 uv = (atlas_.White().uvMin + atlas_.White().uvMax) * 0.5f;
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    const std::uint8_t r = Byte(color.r), g = Byte(color.g), bl = Byte(color.b), al = Byte(color.a);
    for (glm::vec2 corner : {a, b, c}) {
        const glm::vec2 p = Place(corner);
        vertices_.push_back({p.x, p.y, uv.x, uv.y, r, g, bl, al, 0.0f, 0.0f, 0.0f, 0.0f});
    }
    for (std::uint32_t i : {0u, 1u, 2u}) indices_.push_back(base + i);
}

void UiPainter::DrawImage(const Rect2D& rect, const AtlasRegion& region, glm::vec4 tint) {
    if (!region.Valid() || tint.a <= 0.0f) return;
    Quad(rect, region.uvMin, region.uvMax, tint, 0.0f, {});
}

void UiPainter::DrawSprite(const Rect2D& rect, std::string_view name, glm::vec4 tint) {
    if (const AtlasRegion* region = SpriteRegion(name)) {
        DrawImage(rect, *region, tint);
        return;
    }
    // The name is kept after the first warning, so a sprite asked for in each frame does not flood
    // the log.
    if (missingSprites_.find(name) == missingSprites_.end()) {
        Log::Warn("sprite '{}' is not registered; its image is not drawn", name);
        missingSprites_.emplace(std::string(name), true);
    }
}

Rect2D UiPainter::DrawText(const Rect2D& box, std::string_view text, const TextStyle& style, glm::vec4 color) {
    if (!font_) return {box.min, box.min};
    glyphs_.clear();
    const Rect2D used = layout_.Layout(*font_, text, style, box, glyphs_);
    // Checked after the layout, so callers can measure text with a fully transparent colour.
    if (color.a <= 0.0f) return used;
    for (const GlyphQuad& glyph : glyphs_) {
        Quad(glyph.rect, glyph.region.uvMin, glyph.region.uvMax, color, glyph.distanceField ? 1.0f : 3.0f, {});
    }
    return used;
}

void UiPainter::PushClip(const Rect2D& rect) {
    // The scissor applies to a whole draw call, so what is already batched must go out under the
    // old clip.
    Flush();
    Rect2D clip = rect;
    if (!clips_.empty()) {
        clip.min = glm::max(clip.min, clips_.back().min);
        // Keeps max from falling below min when the clips do not overlap: 120..150 inside 0..100
        // becomes 120..120, which is empty.
        clip.max = glm::max(clip.min, glm::min(clip.max, clips_.back().max));
    }
    clips_.push_back(clip);
}

void UiPainter::PopClip() {
    // Drawn before the pop, while the clip these shapes belong to is still on top.
    Flush();
    if (!clips_.empty()) clips_.pop_back();
}

void UiPainter::ApplyClip() {
    if (clips_.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const Rect2D& c = clips_.back();
    glEnable(GL_SCISSOR_TEST);
    const int x = static_cast<int>(std::floor(c.min.x));
    // GL counts scissor rows from the bottom: in a 600 px high window a clip from y 100 to 150
    // starts at 450 and is 50 high. Floor and ceil widen fractional edges outward, and the sizes
    // stop at 0 because glScissor refuses negative ones.
    const int y = static_cast<int>(std::floor(static_cast<float>(height_) - c.max.y));
    glScissor(x, y, std::max(0, static_cast<int>(std::ceil(c.max.x)) - x),
              std::max(0, static_cast<int>(std::ceil(static_cast<float>(height_) - c.min.y)) - y));
}

void UiPainter::Flush() {
    // The batch is dropped even without a usable shader, or it would grow with each call.
    if (indices_.empty() || !shader_ || !shader_->Valid()) {
        vertices_.clear();
        indices_.clear();
        return;
    }
    // Comes before the textures are bound below, since Upload binds to whichever unit is active.
    UploadAtlases();
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that it adds up as coverage: 0.5 drawn over 0 leaves 0.5, where
    // the colour factors would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ApplyClip();
    shader_->Use();
    ShaderProgram::Set(screenLocation_, glm::vec2(static_cast<float>(width_), static_cast<float>(height_)));
    ShaderProgram::Set(atlasLocation_, 0);
    ShaderProgram::Set(glyphsLocation_, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glyphTexture_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)), indices_.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    // Left on, the scissor would also cut later drawing and clears outside the UI.
    glDisable(GL_SCISSOR_TEST);
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

void UiPainter::End() {
    Flush();
    // Read after Flush, so the last batch is counted.
    drawCallsLastFrame_ = drawCalls_;
}

}

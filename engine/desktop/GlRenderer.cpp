/*
 * Draws a frame with OpenGL 3.3: the world once per camera, then the UI over it. The constructor
 * builds the shader programs, the streaming buffers and the font atlas; DrawFrame collects meshes
 * and sprites into lists, sorts them for each camera, and adds particles and UI quads through
 * batches. Meshes and textures go to the GPU the first time they are drawn and stay in caches
 * keyed by address, swept now and then. All of it, constructor and destructor included, needs a
 * current context. The helpers lean on GL's bound state, so the order of the binds matters.
 */
#include "engine/desktop/GlRenderer.h"

#include <epoxy/gl.h>
#include <stb_easy_font.h>
#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"

namespace engine {
namespace {

// Size of the light arrays in MESH_VS, where the 4 is written out; change both together.
constexpr int MAX_DIRECTIONAL = 4;
// Codes 32 to 255. A character's index is its code less 32, so 'A' (65) is glyph 33.
constexpr int FIRST_CHAR = 32, CHAR_COUNT = 224;  // Latin-1 from the space on
constexpr float BAKE_PIXELS = 64.0f;              // titles stay sharp; smaller text reads from the mipmaps
constexpr int ATLAS_SIZE = 1024;

// uLightDir is the way the light travels, hence the minus sign. uUvRect holds an offset in xy and
// a scale in zw; a negative scale reads the texture backwards, which is how sprites are flipped.
// With uLit at 0 the colour passes through unchanged.
constexpr const char* MESH_VS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uUvRect;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec3 uLightDir[4];
uniform vec3 uLightColor[4];
out vec4 vColor;
out vec2 vUv;
void main() {
    vec4 c = uColor;
    if (uLit == 1) {
        vec3 n = normalize(uNormalMatrix * aNormal);
        vec3 light = uAmbient;
        for (int i = 0; i < uLightCount; ++i) light += uLightColor[i] * max(0.0, dot(n, -uLightDir[i]));
        c.rgb *= light;
    }
    vColor = c;
    vUv = uUvRect.xy + aUv * uUvRect.zw;
    gl_Position = uViewProj * uModel * vec4(aPos, 1.0);
}
)";

// The surface's colour, lit per vertex (directional light on flat faces is the same as per pixel),
// times its texture when it has one: untextured surfaces skip the texture fetch, the costliest part of
// a pixel on a software renderer.
// Meshes and UI rectangles share it (0 in uTextured: plain colour, no texture sample).
constexpr const char* TINTED_FS = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
uniform int uTextured;
out vec4 fragColor;
void main() {
    if (uTextured == 1)
        fragColor = texture(uTexture, vUv) * vColor;
    else
        fragColor = vColor;
}
)";

// Pixels, y up, to clip space: on a screen 720 wide, x 0 becomes -1, 360 becomes 0 and 720 becomes
// 1. Depth plays no part; later quads cover earlier ones.
constexpr const char* UI_VS = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Particles: each vertex carries its particle's centre and a corner of the quad; the corner is laid out
// in eye space, so the quad always faces the camera (perspective or orthographic).
constexpr const char* PARTICLE_VS = R"(#version 330 core
layout(location = 0) in vec3 aCenter;
layout(location = 1) in vec3 aCornerSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProj;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCornerSize.xy;
    vColor = aColor;
    vec4 eye = uView * vec4(aCenter, 1.0);
    eye.xy += aCornerSize.xy * aCornerSize.z;
    gl_Position = uProj * eye;
}
)";

// A round soft dot: a white-hot centre, a solid core in the particle's colour that covers what is
// behind it (alpha) and a glow around it that adds light (colour without alpha), drawn with
// premultiplied blending (ONE, ONE_MINUS_SRC_ALPHA), so sparkles show on dark and on light walls alike.
constexpr const char* PARTICLE_FS = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = length(vCorner) * 2.0;
    if (d >= 1.0) discard;
    float core = 1.0 - smoothstep(0.3, 0.55, d);
    float glow = 0.8 * (1.0 - d) * (1.0 - d);
    float hot = 1.0 - smoothstep(0.0, 0.3, d);
    vec3 rgb = mix(vColor.rgb, vec3(1.0), 0.7 * hot);
    float a = vColor.a;
    fragColor = vec4(rgb * a * max(core, glow), core * a);
}
)";

// Returns the shader even when it did not compile; the link then fails and logs its own line as
// well.
GLuint Compile(GLenum type, const char* source) {
    GLuint sh = glCreateShader(type);
    glShaderSource(sh, 1, &source, nullptr);
    glCompileShader(sh);
    GLint ok = 0;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(sh, sizeof log, nullptr, log);
        Log::Error(std::string("renderer: a shader does not compile: ") + log);
    }
    return sh;
}

GLuint Link(const char* vs, const char* fs) {
    GLuint p = glCreateProgram();
    GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error(std::string("renderer: shaders do not link: ") + log);
    }
    return p;
}

// A mesh on the GPU. The vertex array remembers the layout and the index buffer, so a draw binds
// it alone; count is the number of indices, 36 for 12 triangles.
struct GpuMesh {
    std::shared_ptr<const Mesh> mesh;  // kept so that the key stays this mesh's
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
};

// A texture on the GPU, with the version of the pixels last uploaded; TextureId compares that with
// the texture's own. The Ref tells whether the texture still exists.
struct GpuTexture {
    Ref<Texture2D> texture;
    GLuint id = 0;
    uint64_t version = 0;
};

// Ten floats, 40 bytes. The order has to match the {3, 3, 4} given to FloatAttributes and the
// locations in PARTICLE_VS.
struct ParticleVertex {
    float x, y, z;       // the particle's centre, world
    float cx, cy, size;  // the quad's corner (-0.5..0.5) and the particle's diameter
    float r, g, b, a;
};

// Eight floats, 32 bytes, in the order of {2, 2, 4} and of the locations in UI_VS.
struct UiVertex {
    float x, y, u, v;
    float r, g, b, a;
};

}  // namespace

// What lasts from frame to frame, in a type defined only here, so that GL and font types stay out
// of the class itself.
struct GlRenderer::State {
    GLuint meshProgram = 0, uiProgram = 0, particleProgram = 0;
    GLuint uiVao = 0, uiVbo = 0, particleVao = 0, particleVbo = 0;
    std::vector<ParticleVertex> particleBatch;  // grows to the largest system seen, then stays
    // Entries stay put when the map grows, so DrawItems may point at them.
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture2D*, GpuTexture> textures;
    // One white pixel that stands for having no texture; drawing the UI with it turns sampling
    // off.
    std::unique_ptr<Texture2D> white;
    // The font: baked characters into an atlas (alpha = coverage), or none (bitmap fallback).
    bool trueType = false;
    // Position, size and advance of each glyph in the atlas; used only while trueType is set.
    std::array<stbtt_bakedchar, CHAR_COUNT> baked{};
    std::unique_ptr<Texture2D> atlas;
    float ascent = 0, lineHeight = BAKE_PIXELS;  // at BAKE_PIXELS
    std::vector<UiVertex> batch;
    GLuint batchTexture = 0;
    bool batchTextured = true;  // false: the batch is plain rectangles (the white texture)
    int frame = 0;
    int screenW = 1, screenH = 1;

    // Mesh uniforms.
    GLint uModel = -1, uViewProj = -1, uNormalMatrix = -1, uUvRect = -1, uColor = -1, uLit = -1,
          uAmbient = -1, uLightCount = -1, uLightDir = -1, uLightColor = -1, uMeshTexture = -1,
          uTextured = -1, uScreen = -1, uUiTexture = -1, uUiTextured = -1, uParticleView = -1,
          uParticleProj = -1;
};

// Float attributes 0, 1, 2, ... of the bound vertex array over the bound array buffer, of these sizes,
// packed one after another in a vertex of `stride` bytes.
static void FloatAttributes(GLsizei stride, std::initializer_list<GLint> sizes) {
    GLuint index = 0;
    // For a UiVertex, sizes {2, 2, 4} give offsets 0, 8 and 16 bytes.
    size_t offset = 0;
    for (GLint size : sizes) {
        glEnableVertexAttribArray(index);
        // This call ties the array buffer bound right now to the attribute, so the caller binds
        // both the vertex array and the buffer beforehand.
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        ++index;
        offset += static_cast<size_t>(size) * sizeof(float);
    }
}

// Linking comes first because uniform locations can be asked only of a linked program. A failure
// in shaders or font is logged and construction goes on.
GlRenderer::GlRenderer(const std::string& fontFile) : s(std::make_unique<State>()) {
    s->meshProgram = Link(MESH_VS, TINTED_FS);
    s->uiProgram = Link(UI_VS, TINTED_FS);
    s->particleProgram = Link(PARTICLE_VS, PARTICLE_FS);
    // A name the program does not have gives -1, and GL ignores uniform calls on location -1.
    s->uParticleView = glGetUniformLocation(s->particleProgram, "uView");
    s->uParticleProj = glGetUniformLocation(s->particleProgram, "uProj");
    const GLuint mp = s->meshProgram, up = s->uiProgram;
    s->uModel = glGetUniformLocation(mp, "uModel");
    s->uViewProj = glGetUniformLocation(mp, "uViewProj");
    s->uNormalMatrix = glGetUniformLocation(mp, "uNormalMatrix");
    s->uUvRect = glGetUniformLocation(mp, "uUvRect");
    s->uColor = glGetUniformLocation(mp, "uColor");
    s->uLit = glGetUniformLocation(mp, "uLit");
    s->uAmbient = glGetUniformLocation(mp, "uAmbient");
    s->uLightCount = glGetUniformLocation(mp, "uLightCount");
    s->uLightDir = glGetUniformLocation(mp, "uLightDir");
    s->uLightColor = glGetUniformLocation(mp, "uLightColor");
    s->uMeshTexture = glGetUniformLocation(mp, "uTexture");
    s->uTextured = glGetUniformLocation(mp, "uTextured");
    s->uScreen = glGetUniformLocation(up, "uScreen");
    s->uUiTexture = glGetUniformLocation(up, "uTexture");
    s->uUiTextured = glGetUniformLocation(up, "uTextured");

    glGenVertexArrays(1, &s->uiVao);
    glGenBuffers(1, &s->uiVbo);
    glBindVertexArray(s->uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, s->uiVbo);
    FloatAttributes(sizeof(UiVertex), {2, 2, 4});  // position, texture coordinate, colour
    glBindVertexArray(0);

    glGenVertexArrays(1, &s->particleVao);
    glGenBuffers(1, &s->particleVbo);
    glBindVertexArray(s->particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, s->particleVbo);
    FloatAttributes(sizeof(ParticleVertex), {3, 3, 4});  // centre, corner and size, colour
    glBindVertexArray(0);

    s->white = std::make_unique<Texture2D>("White", 1, 1, std::vector<uint8_t>{255, 255, 255, 255});

    std::ifstream in(fontFile, std::ios::binary);
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!ttf.empty()) {
        std::vector<unsigned char> coverage(static_cast<size_t>(ATLAS_SIZE) * ATLAS_SIZE);
        // 0 means that no glyph fitted. A negative result is let through: it comes when only part
        // of the glyphs fitted, and also for an unreadable font, which stbtt_InitFont then turns
        // away.
        const int r = stbtt_BakeFontBitmap(ttf.data(), 0, BAKE_PIXELS, coverage.data(), ATLAS_SIZE,
                                           ATLAS_SIZE, FIRST_CHAR, CHAR_COUNT, s->baked.data());
        stbtt_fontinfo info;
        if (r != 0 && stbtt_InitFont(&info, ttf.data(), 0)) {
            int asc = 0, desc = 0, gap = 0;
            stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
            const float scale = stbtt_ScaleForPixelHeight(&info, BAKE_PIXELS);
            // stb_truetype gives the descent as a negative number, so subtracting it adds. With
            // ascent 1900, descent -500 and no gap the scale is 64 / 2400, the line height 64 and
            // the ascent about 50.7 pixels.
            s->ascent = asc * scale;
            s->lineHeight = (asc - desc + gap) * scale;
            // Texture row k is the bitmap's row k (top first): the glyph quads take their v that way.
            std::vector<uint8_t> rgba(coverage.size() * 4, 255);
            for (size_t i = 0; i < coverage.size(); ++i) rgba[i * 4 + 3] = coverage[i];
            s->atlas = std::make_unique<Texture2D>("FontAtlas", ATLAS_SIZE, ATLAS_SIZE, std::move(rgba));
            s->trueType = true;
        }
    }
    if (!s->trueType)
        Log::Warning(fontFile + ": cannot be read as a font; texts are drawn in the plain bitmap font");
}

// Needs the context to be current. The white pixel and the atlas have no lines of their own, as
// their textures sit in the cache with the others.
GlRenderer::~GlRenderer() {
    for (auto& [k, m] : s->meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [k, t] : s->textures) glDeleteTextures(1, &t.id);
    glDeleteVertexArrays(1, &s->uiVao);
    glDeleteBuffers(1, &s->uiVbo);
    glDeleteVertexArrays(1, &s->particleVao);
    glDeleteBuffers(1, &s->particleVbo);
    glDeleteProgram(s->particleProgram);
    glDeleteProgram(s->meshProgram);
    glDeleteProgram(s->uiProgram);
}

bool GlRenderer::HasTrueTypeFont() const {
    return s->trueType;
}

namespace {

// Returns the GPU copy of a mesh, uploading it on first use. The contents are read this once only,
// so a different shape needs a different Mesh object.
const GpuMesh& MeshOf(std::unordered_map<const Mesh*, GpuMesh>& cache,
                      const std::shared_ptr<const Mesh>& mesh) {
    auto it = cache.find(mesh.get());
    if (it != cache.end()) return it->second;
    const Mesh* m = mesh.get();
    Mesh withNormals;
    // The shared mesh is const, so missing or mismatched normals are worked out on a local copy.
    if (m->normals.size() != m->vertices.size()) {
        withNormals = *m;
        withNormals.normals.clear();
        withNormals.RecalculateNormals();
        m = &withNormals;
    }
    std::vector<float> data;
    data.reserve(m->vertices.size() * 8);
    for (size_t i = 0; i < m->vertices.size(); ++i) {
        const Vec3& p = m->vertices[i];
        // Gaps are filled: a straight-up normal here, and coordinate (0, 0) where the mesh has
        // none.
        const Vec3 n = i < m->normals.size() ? m->normals[i] : Vec3(0, 1, 0);
        const Vec2 uv = i < m->uv.size() ? m->uv[i] : Vec2(0.0f);
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    GpuMesh g;
    g.mesh = mesh;
    g.count = static_cast<GLsizei>(m->triangles.size());
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    // Bound while the vertex array is bound, which records it; a draw then needs no index buffer
    // bind.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->triangles.size() * sizeof(uint32_t)),
                 m->triangles.data(), GL_STATIC_DRAW);
    FloatAttributes(8 * sizeof(float), {3, 3, 2});  // position, normal, texture coordinate
    glBindVertexArray(0);
    return cache.emplace(mesh.get(), std::move(g)).first->second;
}

// One thing to draw this frame, mesh or sprite. The lists are built once and reused for each
// camera; only distance is worked out anew.
struct DrawItem {
    const GpuMesh* mesh = nullptr;
    Mat4 model{1.0f};
    Color color{1.0f};
    Texture2D* texture = nullptr;
    Vec4 uvRect{0, 0, 1, 1};
    bool lit = true;
    bool cull = true;
    int order = 0;
    float distance = 0;
    int layer = 0;
};

}  // namespace

// Uploads the smaller levels of a texture whose level 0 is in place, each the 2x2 box average of the one
// above. Done here rather than by glGenerateMipmap, which costs a software renderer (llvmpipe) some
// 100 ms for a 1024x1024 texture at start-up against about 3 ms for this loop.
static void UploadMipmaps(const Texture2D& t) {
    int w = t.Width(), h = t.Height();
    std::vector<uint8_t> level(t.Data(), t.Data() + static_cast<size_t>(w) * h * 4), smaller;
    // Goes down to 1x1, since a texture with a missing level is incomplete for a mipmap filter.
    // 1024x1024 takes levels 1 to 10.
    for (int n = 1; w > 1 || h > 1; ++n) {
        const int sw = std::max(1, w / 2), sh = std::max(1, h / 2);
        smaller.resize(static_cast<size_t>(sw) * sh * 4);
        for (int y = 0; y < sh; ++y) {
            // The clamp makes a side of 1 read the same row twice. An odd side loses its last row:
            // 5 rows give 2, from rows 0 to 3.
            const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
            for (int x = 0; x < sw; ++x) {
                const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                for (int c = 0; c < 4; ++c) {
                    const auto at = [&](int px, int py) {
                        return level[(static_cast<size_t>(py) * w + px) * 4 + c];
                    };
                    // Adding 2 rounds to nearest: 10, 10, 11 and 11 give 44 / 4 = 11 instead of
                    // 10.
                    smaller[(static_cast<size_t>(y) * sw + x) * 4 + c] =
                        static_cast<uint8_t>((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
                }
            }
        }
        glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, sw, sh, 0, GL_RGBA, GL_UNSIGNED_BYTE, smaller.data());
        level.swap(smaller);
        w = sw;
        h = sh;
    }
}

// The GL texture of a Texture2D, uploaded whole the first time and in part after each Apply.
static GLuint TextureId(GlRenderer::UploadStats& stats,
                        std::unordered_map<const Texture2D*, GpuTexture>& cache, Texture2D& t,
                        bool mipmaps = false) {
    // Whatever path is taken, the texture is left bound to the active unit, which the mesh draws
    // rely on.
    auto it = cache.find(&t);
    if (it != cache.end() && it->second.texture.Get() != &t) {  // an old texture's address, reused
        glDeleteTextures(1, &it->second.id);
        cache.erase(it);
        it = cache.end();
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (it == cache.end()) {
        GpuTexture g;
        g.texture = Ref<Texture2D>(&t);
        glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.Width(), t.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t.Data());
        // Only for pictures that never change (the font atlas): a changed rectangle would leave the
        // smaller levels behind.
        if (mipmaps) UploadMipmaps(t);
        t.TakeDirtyRegion();  // all of it went up
        g.version = t.Version();
        ++stats.wholeUploads;
        return cache.emplace(&t, std::move(g)).first->second.id;
    }
    GpuTexture& g = it->second;
    glBindTexture(GL_TEXTURE_2D, g.id);
    // An unchanged version means nothing to send; the call then costs only the bind.
    if (g.version != t.Version()) {
        const TextureDirtyRegion region = t.TakeDirtyRegion();
        g.version = t.Version();
        if (region.whole) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.Width(), t.Height(), GL_RGBA, GL_UNSIGNED_BYTE,
                            t.Data());
            ++stats.wholeUploads;
        } else if (!region.rect.Empty()) {
            const RectInt& r = region.rect;
            // The source is the full picture, so GL is told how to step through it. For a 32x16
            // rectangle at (10, 20) in a 256 wide texture it starts at pixel 20 * 256 + 10 = 5130
            // and moves on 256 pixels per row.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, t.Width());
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, r.x);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, r.y);
            glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE,
                            t.Data());
            // Back to the defaults: these settings would hold for later uploads too, whatever the
            // texture.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
            ++stats.partialUploads;
            stats.lastPartial = r;
        }
    }
    return g.id;
}

// Draws into the bound framebuffer; showing it is the caller's part. With no camera the picture is
// black with the UI on top, and with no event system there is no UI.
void GlRenderer::DrawFrame(int width, int height) {
    State& st = *s;
    st.screenW = std::max(1, width);
    st.screenH = std::max(1, height);
    glViewport(0, 0, st.screenW, st.screenH);
    particleDraws = 0;
    // glClear obeys the scissor test and the depth mask, so both are reset before it.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Every so often, let go of meshes nobody else holds and textures that are gone.
    if (++st.frame % 120 == 0) {
        // A count of 1 means that the cache holds the last reference. The sweep runs before any
        // DrawItem takes a pointer into the cache, since erasing would leave it dangling.
        for (auto it = st.meshes.begin(); it != st.meshes.end();) {
            if (it->second.mesh.use_count() > 1) {
                ++it;
                continue;
            }
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = st.meshes.erase(it);
        }
        for (auto it = st.textures.begin(); it != st.textures.end();) {
            if (it->second.texture.Get()) {
                ++it;
                continue;
            }
            glDeleteTextures(1, &it->second.id);
            it = st.textures.erase(it);
        }
    }

    // The world.
    const RenderWorld& world = RenderWorld::Get();
    Vec3 ambient(0.0f);
    std::vector<Vec3> dirs, colors;
    for (const Light* l : world.Lights()) {
        const Vec3 c = Vec3(l->color) * l->intensity;
        // Ambient lights add up; directional ones beyond the fourth are left out, in the order
        // RenderWorld lists them.
        if (l->lightType == LightType::Ambient) {
            ambient += c;
        } else if (static_cast<int>(dirs.size()) < MAX_DIRECTIONAL) {
            dirs.push_back(glm::normalize(l->Direction()));
            colors.push_back(c);
        }
    }
    // Any light counts, ambient too. In a scene without lights the meshes show their plain colour
    // instead of black.
    const bool anyLight = !world.Lights().empty();

    std::vector<DrawItem> opaque, transparent;
    for (MeshRenderer* r : world.MeshRenderers()) {
        auto* filter = r->GetGameObject().GetComponent<MeshFilter>();
        if (!filter) continue;
        std::shared_ptr<const Mesh> mesh = filter->GetMesh();
        if (!mesh || mesh->triangles.empty()) continue;
        const Material& m = r->GetMaterial();
        DrawItem d;
        d.mesh = &MeshOf(st.meshes, mesh);
        d.model = r->GetTransform().LocalToWorldMatrix();
        d.color = m.color;
        d.texture = m.MainTexture();
        d.lit = anyLight && m.shader != "unlit";
        d.order = r->sortingOrder;
        d.layer = r->GetGameObject().Layer();
        (m.IsTransparent() ? transparent : opaque).push_back(d);
    }
    const std::shared_ptr<const Mesh> quad = Mesh::Primitive(PrimitiveType::Quad);
    for (SpriteRenderer* r : world.SpriteRenderers()) {
        const Sprite* sp = r->GetSprite();
        Texture2D* tex = sp ? sp->Texture() : nullptr;
        if (!tex) continue;
        const Vec2 size = r->WorldSize();
        DrawItem d;
        d.mesh = &MeshOf(st.meshes, quad);
        // The size is applied first, in the object's own space, and its matrix afterwards.
        d.model = glm::scale(r->GetTransform().LocalToWorldMatrix(), Vec3(size, 1.0f));
        d.color = r->color;
        d.texture = tex;
        const RectInt& rc = sp->Rect();
        const float tw = static_cast<float>(tex->Width()), th = static_cast<float>(tex->Height());
        // A 32x32 rectangle at (64, 0) in a 128x128 texture gives (0.5, 0, 0.25, 0.25).
        Vec4 uv(rc.x / tw, rc.y / th, rc.width / tw, rc.height / th);
        // Mirrors by starting at the far edge and going back: (0.5, 0, 0.25, 0.25) turns into
        // (0.75, 0, -0.25, 0.25).
        if (r->flipX) uv = Vec4(uv.x + uv.z, uv.y, -uv.z, uv.w);
        if (r->flipY) uv = Vec4(uv.x, uv.y + uv.w, uv.z, -uv.w);
        d.uvRect = uv;
        d.lit = false;
        d.cull = false;
        d.order = r->sortingOrder;
        d.layer = r->GetGameObject().Layer();
        // Sprites always join the blended list, where sortingOrder decides; the sort of opaque
        // items ignores it.
        transparent.push_back(d);
    }

    glUseProgram(st.meshProgram);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(st.uMeshTexture, 0);
    glUniform3fv(st.uAmbient, 1, &ambient.x);
    glUniform1i(st.uLightCount, static_cast<GLint>(dirs.size()));
    if (!dirs.empty()) {
        glUniform3fv(st.uLightDir, static_cast<GLsizei>(dirs.size()), &dirs[0].x);
        glUniform3fv(st.uLightColor, static_cast<GLsizei>(colors.size()), &colors[0].x);
    }
    auto draw = [&](const DrawItem& d, const Mat4& viewProj) {
        // A scale of (-1, 1, 1) has determinant -1 and turns every triangle's winding round;
        // without this check such a mesh would show its inside.
        const bool mirrored = glm::determinant(glm::mat3(d.model)) < 0.0f;
        // Counter-clockwise about the normal comes out clockwise on screen (Camera.h), unless mirrored.
        glFrontFace(mirrored ? GL_CCW : GL_CW);
        if (d.cull)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        // The inverse transpose keeps normals at right angles to a surface under uneven scale:
        // with scale (2, 1, 1) their x is halved, not doubled.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(d.model)));
        glUniformMatrix4fv(st.uModel, 1, GL_FALSE, &d.model[0][0]);
        glUniformMatrix4fv(st.uViewProj, 1, GL_FALSE, &viewProj[0][0]);
        glUniformMatrix3fv(st.uNormalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
        glUniform4fv(st.uUvRect, 1, &d.uvRect.x);
        glUniform4fv(st.uColor, 1, &d.color.r);
        glUniform1i(st.uLit, d.lit ? 1 : 0);
        glUniform1i(st.uTextured, d.texture ? 1 : 0);
        // Called for the bind it leaves behind; the returned name is not needed.
        if (d.texture) TextureId(uploads, st.textures, *d.texture);
        glBindVertexArray(d.mesh->vao);
        glDrawElements(GL_TRIANGLES, d.mesh->count, GL_UNSIGNED_INT, nullptr);
    };
    // Every particle system the camera sees, after the transparent meshes (depth tested, no depth
    // writes): one draw each, its quads streamed into the one vertex buffer.
    auto drawParticles = [&](const Camera& cam) {
        // The program and its state are switched only once a system with particles turns up.
        bool bound = false;
        for (const ParticleSystem* ps : world.ParticleSystems()) {
            const std::vector<Particle>& parts = ps->Particles();
            if (parts.empty() || !cam.Draws(ps->GetGameObject().Layer())) continue;
            if (!bound) {
                bound = true;
                glUseProgram(st.particleProgram);
                const Mat4 view = cam.ViewMatrix(), proj = cam.ProjectionMatrix();
                glUniformMatrix4fv(st.uParticleView, 1, GL_FALSE, &view[0][0]);
                glUniformMatrix4fv(st.uParticleProj, 1, GL_FALSE, &proj[0][0]);
                glDisable(GL_CULL_FACE);
                // The shader has already multiplied the colour by its opacity, so it is added at
                // full weight. ZERO, ONE leaves the frame's alpha as it was.
                glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
                glBindVertexArray(st.particleVao);
                glBindBuffer(GL_ARRAY_BUFFER, st.particleVbo);
            }
            std::vector<ParticleVertex>& batch = st.particleBatch;
            batch.clear();
            for (const Particle& p : parts) {
                if (p.size <= 0.0f || p.color.a <= 0.0f) continue;
                const Vec3& c = p.position;
                const Color& k = p.color;
                const ParticleVertex v00{c.x, c.y, c.z, -0.5f, -0.5f, p.size, k.r, k.g, k.b, k.a};
                const ParticleVertex v10{c.x, c.y, c.z, 0.5f, -0.5f, p.size, k.r, k.g, k.b, k.a};
                const ParticleVertex v11{c.x, c.y, c.z, 0.5f, 0.5f, p.size, k.r, k.g, k.b, k.a};
                const ParticleVertex v01{c.x, c.y, c.z, -0.5f, 0.5f, p.size, k.r, k.g, k.b, k.a};
                batch.insert(batch.end(), {v00, v10, v11, v00, v11, v01});
            }
            if (batch.empty()) continue;
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(ParticleVertex)),
                         batch.data(), GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size()));
            ++particleDraws;
        }
        // The draw lambda selects no program and no blending itself, so the mesh state is put back
        // for the next camera.
        if (bound) {
            glUseProgram(st.meshProgram);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
    };
    bool first = true;
    for (Camera* cam : world.Cameras()) {
        const Color bg = cam->backgroundColor;
        glDepthMask(GL_TRUE);
        // The first camera wipes the picture with its background; later ones clear depth alone and
        // draw over what is there.
        if (first) {
            glClearColor(bg.r, bg.g, bg.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            first = false;
        } else {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        const Mat4 viewProj = cam->ProjectionMatrix() * cam->ViewMatrix();
        const Vec3 eye = cam->GetTransform().Position();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        // Near to far, so that the depth test turns away hidden pixels before they are shaded.
        for (DrawItem& d : opaque) d.distance = glm::length(Vec3(d.model[3]) - eye);
        std::stable_sort(opaque.begin(), opaque.end(),
                         [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
        for (const DrawItem& d : opaque)
            if (cam->Draws(d.layer)) draw(d, viewProj);
        for (DrawItem& d : transparent) d.distance = glm::length(Vec3(d.model[3]) - eye);
        // sortingOrder first, then far to near. Order 0 at distances 5 and 9 and order 1 at 20 are
        // drawn as 9, 5, 20: the last lies on top although it is farthest.
        std::stable_sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
            return a.order != b.order ? a.order < b.order : a.distance > b.distance;
        });
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces are still hidden by opaque ones but do not hide each other through
        // depth.
        glDepthMask(GL_FALSE);
        for (const DrawItem& d : transparent)
            if (cam->Draws(d.layer)) draw(d, viewProj);
        drawParticles(*cam);
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);

    // The UI.
    const EventSystem* events = EventSystem::Current();
    if (!events) return;
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(st.uiProgram);
    glUniform2f(st.uScreen, static_cast<float>(st.screenW), static_cast<float>(st.screenH));
    glUniform1i(st.uUiTexture, 0);
    glBindVertexArray(st.uiVao);
    // Has to stay bound until the last flush, which fills whichever array buffer is bound.
    glBindBuffer(GL_ARRAY_BUFFER, st.uiVbo);

    auto flush = [&] {
        if (st.batch.empty()) return;
        // Needed although useTexture binds too: by then TextureId has bound the new texture, and
        // the waiting triangles want the old one.
        glBindTexture(GL_TEXTURE_2D, st.batchTexture);
        glUniform1i(st.uUiTextured, st.batchTextured ? 1 : 0);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(st.batch.size() * sizeof(UiVertex)),
                     st.batch.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(st.batch.size()));
        st.batch.clear();
    };
    // Ends the batch only when the texture changes, so neighbours with the same one share a draw
    // and the order on screen is kept. The atlas alone gets mipmaps.
    auto useTexture = [&](Texture2D& t) {
        const GLuint id = TextureId(uploads, st.textures, t, &t == st.atlas.get());
        if (id != st.batchTexture) {
            flush();
            st.batchTexture = id;
            st.batchTextured = &t != st.white.get();
        }
    };
    // A rectangle in pixels (min, max) with texture coordinates (u0, v0) at min and (u1, v1) at max.
    auto quadAt = [&](Vec2 a, Vec2 b, Vec2 uvA, Vec2 uvB, const Color& c) {
        const UiVertex v00{a.x, a.y, uvA.x, uvA.y, c.r, c.g, c.b, c.a};
        const UiVertex v10{b.x, a.y, uvB.x, uvA.y, c.r, c.g, c.b, c.a};
        const UiVertex v11{b.x, b.y, uvB.x, uvB.y, c.r, c.g, c.b, c.a};
        const UiVertex v01{a.x, b.y, uvA.x, uvB.y, c.r, c.g, c.b, c.a};
        st.batch.insert(st.batch.end(), {v00, v10, v11, v00, v11, v01});
    };

    auto drawImage = [&](const Image& img, const RectTransform& rt) {
        const Color c = img.EffectiveColor();
        if (c.a <= 0.0f) return;
        UiRect r = rt.ScreenRect();
        const Sprite* sp = img.GetSprite();
        Texture2D* tex = sp ? sp->Texture() : nullptr;
        if (!tex) {
            useTexture(*st.white);
            quadAt(r.min, r.max, Vec2(0.5f), Vec2(0.5f), c);
            return;
        }
        // The checks on zero keep the divisions below valid. A 200x100 sprite in a 300x300
        // rectangle has aspect 2, wider than the rectangle's 1, so the width stays and the height
        // becomes 150, centred.
        if (img.PreserveAspect() && sp->Width() > 0 && sp->Height() > 0 && r.Width() > 0 && r.Height() > 0) {
            const float aspect = static_cast<float>(sp->Width()) / sp->Height();
            Vec2 size = r.Size();
            if (size.x / size.y > aspect)
                size.x = size.y * aspect;
            else
                size.y = size.x / aspect;
            const Vec2 center = r.Center();
            r = UiRect{center - size * 0.5f, center + size * 0.5f};
        }
        const RectInt& rc = sp->Rect();
        const float tw = static_cast<float>(tex->Width()), th = static_cast<float>(tex->Height());
        useTexture(*tex);
        quadAt(r.min, r.max, Vec2(rc.x / tw, rc.y / th),
               Vec2((rc.x + rc.width) / tw, (rc.y + rc.height) / th), c);
    };

    // Lays out and draws one text: characters become glyph indices, words fill lines, and the
    // alignment places the block and each line. The quads join the UI batch.
    auto drawText = [&](const Text& text, const RectTransform& rt) {
        const Color c = text.EffectiveColor();
        if (c.a <= 0.0f || text.GetText().empty()) return;
        const UiRect r = rt.ScreenRect();
        const float pixels = static_cast<float>(text.FontSize()) * rt.PixelScale().y;
        if (pixels <= 0.5f) return;
        const float scale = pixels / BAKE_PIXELS;
        // Characters as the atlas knows them, each in its colour; widths in pixels at this size.
        struct Glyph {
            int index;
            Color color;
        };
        // Anything outside codes 32 to 255 becomes '?', index 31, so the index is always within
        // the baked table.
        auto glyphOf = [](uint32_t cp) -> int {
            if (cp < static_cast<uint32_t>(FIRST_CHAR) ||
                cp >= static_cast<uint32_t>(FIRST_CHAR + CHAR_COUNT))
                return '?' - FIRST_CHAR;
            return static_cast<int>(cp) - FIRST_CHAR;
        };
        // The bitmap font knows ASCII only.
        auto asciiOf = [](int g) { return static_cast<char>(g + FIRST_CHAR < 127 ? g + FIRST_CHAR : '?'); };
        std::vector<std::vector<Glyph>> lines(1);
        auto advance = [&](int g) {
            if (st.trueType) return st.baked[g].xadvance * scale;
            char one[2] = {asciiOf(g), 0};
            // The bitmap font counts 12 units to a line: at 24 pixels a unit is 2 pixels.
            return static_cast<float>(stb_easy_font_width(one)) * pixels / 12.0f;
        };
        auto widthOf = [&](const std::vector<Glyph>& line) {
            float w = 0;
            for (const Glyph& g : line) w += advance(g.index);
            return w;
        };
        // Split into lines at '\n', then wrap words that would pass the rectangle's right edge. The
        // markup's tags are gone by now: they take no room.
        std::vector<Glyph> word;
        // Puts the collected word on the last line or opens a new one. A word ends with its space,
        // which counts in the width. Spaces at a wrapped line's end are dropped, so they do not
        // shift centred or right-aligned lines. A word wider than the rectangle stays whole on its
        // own line and sticks out.
        auto placeWord = [&] {
            if (word.empty()) return;
            std::vector<Glyph>& line = lines.back();
            if (!line.empty() && widthOf(line) + widthOf(word) > r.Width() + 0.5f) {
                while (!line.empty() && line.back().index == ' ' - FIRST_CHAR) line.pop_back();
                lines.emplace_back();
            }
            lines.back().insert(lines.back().end(), word.begin(), word.end());
            word.clear();
        };
        for (const MarkupChar& mc : ParseMarkup(text.GetText(), c)) {
            if (mc.code == '\n') {
                // The pending word still belongs to the line before the break. Two breaks in a row
                // leave an empty line, which keeps its height.
                placeWord();
                lines.emplace_back();
            } else if (mc.code == '\r') {
                continue;
            } else {
                word.push_back({glyphOf(mc.code), mc.color});
                if (mc.code == ' ') placeWord();
            }
        }
        placeWord();
        const float lineH = (st.trueType ? st.lineHeight : 12.0f / BAKE_PIXELS * BAKE_PIXELS) * scale;
        const Vec2 align = Text::AlignmentPoint(text.Alignment());
        // With a rectangle from y 100 to 300, a block 60 high and align.y 0.5, the top is 100 +
        // 100 + 30 = 230 and the block's middle lands on 200.
        const float blockH = lineH * static_cast<float>(lines.size());
        // Top of the block: the alignment's point of the block sits at the same point of the rectangle.
        const float top = r.min.y + align.y * r.Height() + (1.0f - align.y) * blockH;
        useTexture(st.trueType ? *st.atlas : *st.white);
        for (size_t li = 0; li < lines.size(); ++li) {
            const std::vector<Glyph>& line = lines[li];
            // The spare width is shared out by align.x: a 100 pixel line in a 300 pixel rectangle
            // starts 100 pixels in when centred.
            float x = r.min.x + align.x * (r.Width() - widthOf(line));
            const float lineTop = top - lineH * static_cast<float>(li);
            const float baseline = lineTop - st.ascent * scale;
            for (const Glyph& g : line) {
                if (g.color.a <= 0.0f) {
                    x += advance(g.index);
                    continue;
                }
                if (st.trueType) {
                    const stbtt_bakedchar& b = st.baked[g.index];
                    // stb_truetype counts y downwards from the baseline, so yoff is subtracted: at
                    // scale 0.5 a yoff of -40 puts the glyph's top 20 pixels above it.
                    const float x0 = x + b.xoff * scale, yTop = baseline - b.yoff * scale;
                    const float x1 = x0 + (b.x1 - b.x0) * scale, yBottom = yTop - (b.y1 - b.y0) * scale;
                    // Blank glyphs such as the space have no width in the atlas and are skipped.
                    // The atlas runs top down, so the quad's lower edge takes y1 and its upper
                    // edge y0.
                    if (b.x1 > b.x0)
                        quadAt(Vec2(x0, yBottom), Vec2(x1, yTop),
                               Vec2(b.x0 / float(ATLAS_SIZE), b.y1 / float(ATLAS_SIZE)),
                               Vec2(b.x1 / float(ATLAS_SIZE), b.y0 / float(ATLAS_SIZE)), g.color);
                } else {
                    // stb_easy_font: quads in units of about 12 to a line, y down from the given point;
                    // one character at a time, so that each gets its own colour.
                    char one[2] = {asciiOf(g.index), 0};
                    // Room for 64 quads: each is four vertices of 16 bytes. One buffer serves all
                    // calls, so drawing has to stay on one thread.
                    static std::vector<char> buffer(64 * 64);
                    const int quads = stb_easy_font_print(0, 0, one, nullptr, buffer.data(),
                                                          static_cast<int>(buffer.size()));
                    const float u = pixels / 12.0f;
                    for (int q = 0; q < quads; ++q) {
                        const float* v0 = reinterpret_cast<const float*>(&buffer[q * 64]);
                        const float* v2 = reinterpret_cast<const float*>(&buffer[q * 64 + 32]);
                        quadAt(Vec2(x + v0[0] * u, lineTop - v2[1] * u),
                               Vec2(x + v2[0] * u, lineTop - v0[1] * u), Vec2(0.5f), Vec2(0.5f), g.color);
                    }
                }
                x += advance(g.index);
            }
        }
    };

    std::vector<Canvas*> canvases = events->CanvasesInDrawOrder();
    for (Canvas* canvas : canvases) {
        // Depth first, children after their parent; a nested canvas draws its own part in its turn.
        std::vector<Transform*> stack{&canvas->GetTransform()};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            GameObject& go = t->GetGameObject();
            // Leaves out the whole branch, as the children are not pushed.
            if (!go.ActiveInHierarchy()) continue;
            if (auto* rt = dynamic_cast<RectTransform*>(t)) {
                if (auto* img = go.GetComponent<Image>(); img && img->Enabled() && img->GetCanvas() == canvas)
                    drawImage(*img, *rt);
                // After the image, so a text on the same object lies over it.
                if (auto* txt = go.GetComponent<Text>(); txt && txt->Enabled() && txt->GetCanvas() == canvas)
                    drawText(*txt, *rt);
            }
            const auto& kids = t->Children();
            // Pushed in reverse, so the first child is popped first and later siblings are drawn
            // over it and its children.
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
        }
    }
    flush();
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace engine

#include "engine/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "engine/assets/HalfSize.h"
#include "engine/gl/GlApi.h"
#include "engine/log/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiFrame.h"

namespace engine {
namespace {


constexpr const char* MESH_VS = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in float aShade;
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
    c.rgb *= aShade;
    vColor = c;
    vUv = uUvRect.xy + aUv * uUvRect.zw;
    gl_Position = uViewProj * uModel * vec4(aPos, 1.0);
}
)";

// The surface's colour, lit per vertex (directional light on flat faces is the same as per pixel),
// times its texture when it has one: untextured surfaces skip the texture fetch, the costliest part of
// a pixel on a software renderer.
// (0 in uTextured: plain colour, no texture sample).
constexpr const char* TINTED_FS = R"(in vec4 vColor;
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

constexpr const char* UI_VS = R"(layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aPlace;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aEdge;
layout(location = 6) in vec4 aShadow;
layout(location = 7) in vec2 aShadowAt;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vPlace;
flat out vec2 vHalf;
flat out vec4 vShape;
flat out vec4 vEdge;
flat out vec4 vShadow;
flat out vec2 vShadowAt;
void main() {
    vUv = aUv;
    vColor = aColor;
    vPlace = aPlace.xy;
    vHalf = aPlace.zw;
    vShape = aShape;
    vEdge = aEdge;
    vShadow = aShadow;
    vShadowAt = aShadowAt;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The UI's pixels (see UiFrame.h for what each quad carries). One source, three programs, so that a
// pixel pays only for its own kind (a software renderer runs every branch of a shader for every
// pixel): GLYPH for text, TEXTURED for pictures, neither for plain colour. What is the same over a quad
// is flat (no interpolation per pixel), and there are no branches.
// - plain: the colour, times the texture in TEXTURED;
// - rounded: the same inside a rounded rectangle, from its signed distance (negative inside, in
//   pixels), with a border of the edge colour inside the edge and one pixel of smoothing; laid over
//   its drop shadow when it has one (the rectangle moved, its edge fading from inside to outside over
//   the blur);
// - glyph: the atlas's coverage (alpha) in the colour over the outline, drawn where the atlas's
//   nearness (red: 1 on the glyph, 0 at PAD atlas pixels away) says the pixel is within the outline's
//   width.
constexpr const char* UI_FS = R"(in vec2 vUv;
in vec4 vColor;
in vec2 vPlace;
flat in vec2 vHalf;
flat in vec4 vShape;
flat in vec4 vEdge;
flat in vec4 vShadow;
flat in vec2 vShadowAt;
uniform sampler2D uTexture;
uniform float uPad;
out vec4 fragColor;
float Rounded(vec2 p, vec2 hs, float r) {
    vec2 q = abs(p) - hs + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
#ifdef GLYPH
    vec4 t = texture(uTexture, vUv, -0.7);
    float fill = vColor.a * t.a;
    float dist = (1.0 - t.r) * uPad;
    float outlined = vShape.x > 0.0 ? 1.0 : 0.0;
    float line = outlined * vEdge.a * clamp((vShape.x - dist) / vShape.y + 0.5, 0.0, 1.0);
    float a = fill + line * (1.0 - fill);
    vec3 rgb = (vColor.rgb * fill + vEdge.rgb * line * (1.0 - fill)) / max(a, 1e-4);
    fragColor = vec4(rgb, a);
#else
    vec4 c = vColor;
#ifdef TEXTURED
    c *= texture(uTexture, vUv);
#endif
    float r = min(vShape.x, min(vHalf.x, vHalf.y));
    float d = vShape.w > 0.5 ? Rounded(vPlace, vHalf, r) : -1e4;
    float border = vShape.y > 0.0 ? clamp(d + vShape.y + 0.5, 0.0, 1.0) * vEdge.a : 0.0;
    float a = border + c.a * (1.0 - border);
    vec3 rgb = (vEdge.rgb * border + c.rgb * c.a * (1.0 - border)) / max(a, 1e-4);
    a *= clamp(0.5 - d, 0.0, 1.0);
    float t = clamp(0.5 - Rounded(vPlace - vShadowAt, vHalf, r) / (2.0 * max(vShape.z, 0.5)), 0.0, 1.0);
    float shadow = vShadow.a * t * t * (3.0 - 2.0 * t);
    float both = a + shadow * (1.0 - a);
    fragColor = vec4((rgb * a + vShadow.rgb * shadow * (1.0 - a)) / max(both, 1e-4), both);
#endif
}
)";

// Particles: each vertex carries its particle's centre and a corner of the quad; the corner is laid out
// in eye space, so the quad always faces the camera (perspective or orthographic).
constexpr const char* PARTICLE_VS = R"(layout(location = 0) in vec3 aCenter;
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
constexpr const char* PARTICLE_FS = R"(in vec2 vCorner;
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

// Contact shadows, all of a run's in one draw: each disc's corners already in the world, with its
// colour and its place on the disc (-1..1 across). The disc is soft: alpha (1 - r^2)^1.5 from the
// middle, zero at the edge so the quad's square never shows; worked out, not sampled from a picture.
constexpr const char* BLOB_VS = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aDisc;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vDisc;
out vec4 vColor;
void main() {
    vDisc = aDisc;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

constexpr const char* BLOB_FS = R"(in vec2 vDisc;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float k = max(1.0 - dot(vDisc, vDisc), 0.0);
    fragColor = vec4(vColor.rgb, vColor.a * k * sqrt(k));
}
)";

// A contact shadow's vertex: where it is in the world, its place on the disc, its colour.
struct BlobVertex {
    float x, y, z, u, v, r, g, b, a;
};

// Compiles a shader whose text follows this build's version line and `defines` ("#define X\n" lines).
GLuint Compile(GLenum type, const char* source, const char* defines = "") {
    GLuint sh = glCreateShader(type);
    const char* parts[3] = {SCOUR_GL_VERSION_LINE, defines, source};
    glShaderSource(sh, 3, parts, nullptr);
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

GLuint Link(const char* vs, const char* fs, const char* fsDefines = "") {
    GLuint p = glCreateProgram();
    GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs, fsDefines);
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

struct GpuMesh {
    std::shared_ptr<const Mesh> mesh;  // kept so that the key stays this mesh's
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
};

// The UI's three programs (see UI_FS) and where each keeps its screen size.
enum UiProgram { UI_PLAIN, UI_TEXTURED, UI_GLYPH, UI_PROGRAMS };
constexpr const char* UI_DEFINES[UI_PROGRAMS] = {"", "#define TEXTURED\n", "#define GLYPH\n"};

struct GpuTexture {
    Ref<Texture2D> texture;
    GLuint id = 0;
    uint64_t version = 0;
};

}  // namespace

struct GlRenderer::State {
    GLuint meshProgram = 0, particleProgram = 0, blobProgram = 0;
    GLuint uiPrograms[UI_PROGRAMS] = {};
    GLint uScreen[UI_PROGRAMS] = {-1, -1, -1};
    GLuint uiVao = 0, uiVbo = 0, particleVao = 0, particleVbo = 0, blobVao = 0, blobVbo = 0;
    GLint uBlobViewProj = -1;
    std::vector<BlobVertex> blobs;  // kept from frame to frame, so that it keeps its room
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture2D*, GpuTexture> textures;
    std::unique_ptr<Texture2D> white;
    std::unique_ptr<Font> font;
    WorldFrame world;  // kept from frame to frame, so that their vectors keep their room
    UiFrame ui;
    int frame = 0;
    int screenW = 1, screenH = 1;

    // Mesh uniforms.
    GLint uModel = -1, uViewProj = -1, uNormalMatrix = -1, uUvRect = -1, uColor = -1, uLit = -1,
          uAmbient = -1, uLightCount = -1, uLightDir = -1, uLightColor = -1, uMeshTexture = -1,
          uTextured = -1, uParticleView = -1, uParticleProj = -1;
};

// Float attributes 0, 1, 2, ... of the bound vertex array over the bound array buffer, of these sizes,
// packed one after another in a vertex of `stride` bytes.
static void FloatAttributes(GLsizei stride, std::initializer_list<GLint> sizes) {
    GLuint index = 0;
    size_t offset = 0;
    for (GLint size : sizes) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        ++index;
        offset += static_cast<size_t>(size) * sizeof(float);
    }
}

GlRenderer::GlRenderer(const std::string& fontFile) : s(std::make_unique<State>()) {
    s->meshProgram = Link(MESH_VS, TINTED_FS);
    for (int k = 0; k < UI_PROGRAMS; ++k) {
        const GLuint up = s->uiPrograms[k] = Link(UI_VS, UI_FS, UI_DEFINES[k]);
        s->uScreen[k] = glGetUniformLocation(up, "uScreen");
        glUseProgram(up);
        glUniform1i(glGetUniformLocation(up, "uTexture"), 0);
        glUniform1f(glGetUniformLocation(up, "uPad"), static_cast<float>(Font::PAD));
    }
    glUseProgram(0);
    s->particleProgram = Link(PARTICLE_VS, PARTICLE_FS);
    s->blobProgram = Link(BLOB_VS, BLOB_FS);
    s->uBlobViewProj = glGetUniformLocation(s->blobProgram, "uViewProj");
    s->uParticleView = glGetUniformLocation(s->particleProgram, "uView");
    s->uParticleProj = glGetUniformLocation(s->particleProgram, "uProj");
    const GLuint mp = s->meshProgram;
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

    glGenVertexArrays(1, &s->uiVao);
    glGenBuffers(1, &s->uiVbo);
    glBindVertexArray(s->uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, s->uiVbo);
    static_assert(sizeof(UiVertex) == 26 * sizeof(float), "UiVertex: 26 floats, as the attributes say");
    // position, texture coordinate, colour, place in the shape, shape, edge colour, shadow colour and place
    FloatAttributes(sizeof(UiVertex), {2, 2, 4, 4, 4, 4, 4, 2});
    glBindVertexArray(0);

    glGenVertexArrays(1, &s->blobVao);
    glGenBuffers(1, &s->blobVbo);
    glBindVertexArray(s->blobVao);
    glBindBuffer(GL_ARRAY_BUFFER, s->blobVbo);
    FloatAttributes(sizeof(BlobVertex), {3, 2, 4});  // place, place on the disc, colour
    glBindVertexArray(0);

    glGenVertexArrays(1, &s->particleVao);
    glGenBuffers(1, &s->particleVbo);
    glBindVertexArray(s->particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, s->particleVbo);
    FloatAttributes(sizeof(ParticleVertex), {3, 3, 4});  // centre, corner and size, colour
    glBindVertexArray(0);

    s->white = std::make_unique<Texture2D>("White", 1, 1, std::vector<uint8_t>{255, 255, 255, 255});
    s->font = std::make_unique<Font>(fontFile);
}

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
    glDeleteVertexArrays(1, &s->blobVao);
    glDeleteBuffers(1, &s->blobVbo);
    glDeleteProgram(s->blobProgram);
    glDeleteProgram(s->particleProgram);
    glDeleteProgram(s->meshProgram);
    for (GLuint up : s->uiPrograms) glDeleteProgram(up);
}

bool GlRenderer::HasTrueTypeFont() const {
    return s->font->TrueType();
}

const UiFrame& GlRenderer::LastUi() const {
    return s->ui;
}

namespace {

const GpuMesh& MeshOf(std::unordered_map<const Mesh*, GpuMesh>& cache,
                      const std::shared_ptr<const Mesh>& mesh) {
    auto it = cache.find(mesh.get());
    if (it != cache.end()) return it->second;
    const Mesh* m = mesh.get();
    Mesh withNormals;
    if (m->normals.size() != m->vertices.size()) {
        withNormals = *m;
        withNormals.normals.clear();
        withNormals.RecalculateNormals();
        m = &withNormals;
    }
    std::vector<float> data;
    data.reserve(m->vertices.size() * 9);
    for (size_t i = 0; i < m->vertices.size(); ++i) {
        const Vec3& p = m->vertices[i];
        const Vec3 n = i < m->normals.size() ? m->normals[i] : Vec3(0, 1, 0);
        const Vec2 uv = i < m->uv.size() ? m->uv[i] : Vec2(0.0f);
        const float shade = i < m->shade.size() ? m->shade[i] : 1.0f;
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, shade});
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
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->triangles.size() * sizeof(uint32_t)),
                 m->triangles.data(), GL_STATIC_DRAW);
    FloatAttributes(9 * sizeof(float), {3, 3, 2, 1});  // position, normal, texture coordinate, shade
    glBindVertexArray(0);
    return cache.emplace(mesh.get(), std::move(g)).first->second;
}

}  // namespace

// Uploads the smaller levels of a texture whose level 0 is in place, each the 2x2 box average of the one
// above (HalfSize). Done here rather than by glGenerateMipmap, which costs a software renderer (llvmpipe)
// some 100 ms for a 1024x1024 texture at start-up against about 1 ms for this loop.
static void UploadMipmaps(const Texture2D& t) {
    int w = t.Width(), h = t.Height();
    const uint8_t* above = t.Data();
    std::vector<uint8_t> level, smaller;
    for (int n = 1; w > 1 || h > 1; ++n) {
        HalfSize(above, w, h, smaller);
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, smaller.data());
        level.swap(smaller);
        above = level.data();
    }
}

// How a texture is sampled, fixed by the first draw that uploads it: stretched once over its quad (the
// stains, the UI), with its smaller levels (the font atlas), or repeated with its smaller levels (the
// surface materials).
enum class TextureUse { Plain, Mipmapped, Tiled };

// The GL texture of a Texture2D, uploaded whole the first time and in part after each Apply.
static GLuint TextureId(GlRenderer::UploadStats& stats,
                        std::unordered_map<const Texture2D*, GpuTexture>& cache, Texture2D& t,
                        TextureUse use = TextureUse::Plain) {
    const bool mipmaps = use != TextureUse::Plain;
    const GLint wrap = use == TextureUse::Tiled ? GL_REPEAT : GL_CLAMP_TO_EDGE;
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
        // Materials take the nearer of their smaller levels (one level's sample, not a blend of two: a
        // software renderer pays for each), the font atlas a blend of two (its glyphs change size).
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        use == TextureUse::Tiled ? GL_LINEAR_MIPMAP_NEAREST
                                                 : (mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.Width(), t.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t.Data());
        // Only for pictures that never change (the font atlas, the materials): a changed rectangle would
        // leave the smaller levels behind.
        if (mipmaps) UploadMipmaps(t);
        t.TakeDirtyRegion();  // all of it went up
        g.version = t.Version();
        ++stats.wholeUploads;
        return cache.emplace(&t, std::move(g)).first->second.id;
    }
    GpuTexture& g = it->second;
    glBindTexture(GL_TEXTURE_2D, g.id);
    if (g.version != t.Version()) {
        const TextureDirtyRegion region = t.TakeDirtyRegion();
        g.version = t.Version();
        if (region.whole) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.Width(), t.Height(), GL_RGBA, GL_UNSIGNED_BYTE,
                            t.Data());
            ++stats.wholeUploads;
        } else if (!region.rect.Empty()) {
            const RectInt& r = region.rect;
            glPixelStorei(GL_UNPACK_ROW_LENGTH, t.Width());
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, r.x);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, r.y);
            glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE,
                            t.Data());
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
            ++stats.partialUploads;
            stats.lastPartial = r;
        }
    }
    return g.id;
}

void GlRenderer::DrawFrame(int width, int height) {
    State& st = *s;
    st.screenW = std::max(1, width);
    st.screenH = std::max(1, height);
    glViewport(0, 0, st.screenW, st.screenH);
    particleDraws = 0;
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Every so often, let go of meshes nobody else holds and textures that are gone (before the frame
    // is made: it holds the meshes it draws).
    if (++st.frame % 120 == 0) {
        st.world = WorldFrame{};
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
    const WorldFrame& world = st.world;
    st.world.Build(RenderWorld::Get());
    glUseProgram(st.meshProgram);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(st.uMeshTexture, 0);
    glUniform3fv(st.uAmbient, 1, &world.ambient.x);
    glUniform1i(st.uLightCount, static_cast<GLint>(world.lightDirections.size()));
    if (!world.lightDirections.empty()) {
        glUniform3fv(st.uLightDir, static_cast<GLsizei>(world.lightDirections.size()), &world.lightDirections[0].x);
        glUniform3fv(st.uLightColor, static_cast<GLsizei>(world.lightColors.size()), &world.lightColors[0].x);
    }
    auto draw = [&](const DrawItem& d, const Mat4& viewProj) {
        const GpuMesh& mesh = MeshOf(st.meshes, d.mesh);
        const bool mirrored = glm::determinant(glm::mat3(d.model)) < 0.0f;
        // Counter-clockwise about the normal comes out clockwise on screen (Camera.h), unless mirrored.
        glFrontFace(mirrored ? GL_CCW : GL_CW);
        if (d.cull)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(d.model)));
        glUniformMatrix4fv(st.uModel, 1, GL_FALSE, &d.model[0][0]);
        glUniformMatrix4fv(st.uViewProj, 1, GL_FALSE, &viewProj[0][0]);
        glUniformMatrix3fv(st.uNormalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
        glUniform4fv(st.uUvRect, 1, &d.uvRect.x);
        glUniform4fv(st.uColor, 1, &d.color.r);
        glUniform1i(st.uLit, d.lit ? 1 : 0);
        glUniform1i(st.uTextured, d.texture ? 1 : 0);
        if (d.texture)
            TextureId(uploads, st.textures, *d.texture, d.tiled ? TextureUse::Tiled : TextureUse::Plain);
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
    };
    // A run of contact shadows (next to each other in drawing order) in one draw, the corners of their
    // meshes moved into the world here: the same pixels in the same order.
    auto drawBlobs = [&](const DrawItem* const* items, size_t count, const Mat4& viewProj) {
        std::vector<BlobVertex>& v = st.blobs;
        v.clear();
        for (size_t k = 0; k < count; ++k) {
            const DrawItem& d = *items[k];
            const Mesh& m = *d.mesh;
            for (uint32_t t : m.triangles) {
                const Vec4 p = d.model * Vec4(m.vertices[t], 1.0f);
                const Vec2 uv = t < m.uv.size() ? m.uv[t] : Vec2(0.5f);
                const Vec2 disc = uv * 2.0f - 1.0f;
                v.push_back({p.x, p.y, p.z, disc.x, disc.y, d.color.r, d.color.g, d.color.b, d.color.a});
            }
        }
        glUseProgram(st.blobProgram);
        glUniformMatrix4fv(st.uBlobViewProj, 1, GL_FALSE, &viewProj[0][0]);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(st.blobVao);
        glBindBuffer(GL_ARRAY_BUFFER, st.blobVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(BlobVertex)), v.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
        glUseProgram(st.meshProgram);
    };
    // The particle systems, after the transparent meshes (depth tested, no depth writes): one draw each,
    // its quads streamed into the one vertex buffer.
    auto drawParticles = [&](const CameraPass& pass) {
        if (pass.particles.empty()) return;
        glUseProgram(st.particleProgram);
        glUniformMatrix4fv(st.uParticleView, 1, GL_FALSE, &pass.view[0][0]);
        glUniformMatrix4fv(st.uParticleProj, 1, GL_FALSE, &pass.projection[0][0]);
        glDisable(GL_CULL_FACE);
        glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        glBindVertexArray(st.particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, st.particleVbo);
        for (const std::vector<ParticleVertex>& batch : pass.particles) {
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(ParticleVertex)),
                         batch.data(), GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size()));
            ++particleDraws;
        }
        glUseProgram(st.meshProgram);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    };
    for (const CameraPass& pass : world.passes) {
        glDepthMask(GL_TRUE);
        if (pass.clearColor) {
            glClearColor(pass.background.r, pass.background.g, pass.background.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        const Mat4 viewProj = pass.projection * pass.view;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        for (const DrawItem* d : pass.opaque) draw(*d, viewProj);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (size_t i = 0; i < pass.transparent.size();) {
            if (!pass.transparent[i]->blob) {
                draw(*pass.transparent[i++], viewProj);
                continue;
            }
            size_t end = i;
            while (end < pass.transparent.size() && pass.transparent[end]->blob) ++end;
            drawBlobs(pass.transparent.data() + i, end - i, viewProj);
            i = end;
        }
        drawParticles(pass);
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);

    // The UI, batch by batch.
    st.ui.Build(*st.font);
    if (st.ui.batches.empty()) return;
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (int k = 0; k < UI_PROGRAMS; ++k) {
        glUseProgram(st.uiPrograms[k]);
        glUniform2f(st.uScreen[k], static_cast<float>(st.screenW), static_cast<float>(st.screenH));
    }
    GLuint current = st.uiPrograms[UI_GLYPH];
    glBindVertexArray(st.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, st.uiVbo);
    for (const UiBatch& batch : st.ui.batches) {
        if (batch.vertices.empty()) continue;
        Texture2D& t = batch.texture ? *batch.texture : *st.white;
        glBindTexture(GL_TEXTURE_2D, TextureId(uploads, st.textures, t,
                                               batch.mipmaps ? TextureUse::Mipmapped : TextureUse::Plain));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices.size() * sizeof(UiVertex)),
                     batch.vertices.data(), GL_STREAM_DRAW);
        // Runs of quads of one program, in drawing order: glyphs, or shapes (pictures or plain colour).
        const UiProgram shapes = batch.texture ? UI_TEXTURED : UI_PLAIN;
        auto programOf = [&](size_t vertex) {
            return batch.vertices[vertex].shape == static_cast<float>(UiShape::Glyph) ? UI_GLYPH : shapes;
        };
        for (size_t first = 0; first < batch.vertices.size();) {
            const UiProgram k = programOf(first);
            size_t end = first + 6;
            while (end < batch.vertices.size() && programOf(end) == k) end += 6;
            end = std::min(end, batch.vertices.size());
            if (st.uiPrograms[k] != current) glUseProgram(current = st.uiPrograms[k]);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(end - first));
            first = end;
        }
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace engine

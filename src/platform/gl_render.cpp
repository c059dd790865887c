// The OpenGL ES 3.0 back end: executes the command list.
//
// Every surface is an RGBA8 texture whose first row is the picture's top row;
// render targets draw into it through a framebuffer with a projection that
// keeps that orientation. Pictures are premultiplied. Quads that share target,
// picture, blend mode, sampling and effect go out in one draw call; the blend
// level and brightness travel in the vertex colour.
//
// The rasteriser this mostly runs on (Mesa's llvmpipe) pays for every
// instruction of a shader on every pixel, branches included, so each blend
// mode and pixel operation gets a program of its own. An operation that
// writes a whole surface it also reads draws into a spare texture that then
// takes the surface's place, instead of copying the surface first: a copy
// makes the CPU wait for everything drawn so far. Two or more operations in a
// row on one image that treat each channel on its own (the filters, and screen
// and hard light against an image of one colour) go as a single pass: a lookup
// in a table made by running those very operations over every pair of channel
// value and alpha, so the pixels are the same to the bit. What is known to
// change nothing is left out: a picture of nothing but transparent black drawn
// (not opaque), and operations on one that end with a filter; and so, of a
// surface cleared to nothing, are the parts not drawn into since, where such
// operations run on it or it is drawn texel for texel.
#include <GLES3/gl32.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/image.h"
#include "platform/log.h"
#include "platform/render_internal.h"

namespace {

constexpr int kMaxBatchQuads = 4096;

using Vertex = GlVertex;

struct Program {
    GLuint id = 0;
    GLint projection = -1, wipe = -1;
};

// Pixel operations: image blends and filters.
struct PixelProgram {
    GLuint id = 0;
    GLint projection = -1, ratio = -1, select = -1, srcRect = -1, blendRect = -1, origin = -1, copyOpaque = -1;
};

// The sprite programs: blend modes 0, 2, 11, 17, 18, 19 (18 and 19 differ only
// in the fixed-function blend), opaque or not, plain or wiped.
constexpr int kSpriteModes = 6;
int SpriteModeSlot(int mode) {
    switch (mode) {
        case kBlendAddStraight: return 1;
        case kBlendMultiply: return 2;
        case kBlendAlpha: return 3;
        case kBlendAdd: return 4;
        case kBlendSubtract: return 5;
        default: return 0;
    }
}

// Pixel operations: 0 channel select, 1 screen, 2 hard light, 3 premultiply,
// 4 unpremultiply, 5 a table lookup (ChannelTable), 6 channel select and then
// a table lookup.
constexpr int kPixelOps = 7;
constexpr int kTableSlot = 5, kSelectTableSlot = 6;
int PixelOpSlot(const DrawCommand& c) {
    if (c.kind == DrawKind::Filter) return c.param[0] == kImageFilterPremultiply ? 3 : 4;
    if (c.param[1] == kImageBlendChannelSelect) return 0;
    return c.param[1] == kImageBlendScreen ? 1 : 2;
}

struct Scratch {
    GLuint texture = 0;
    int width = 0, height = 0;
};

// A texture with its framebuffer, ready to take a surface's place.
struct Spare {
    GLuint texture = 0, framebuffer = 0;
    int width = 0, height = 0;
};

// One operation of a run that a table can stand for (ChannelTable).
struct TableStep {
    int slot = 0, ratio = 0;
    bool plain = false;
    float blendColour[4] = {};  // screen and hard light: the blend image's one colour

    bool operator==(const TableStep& o) const {
        return slot == o.slot && ratio == o.ratio && plain == o.plain &&
               std::equal(blendColour, blendColour + 4, o.blendColour);
    }
};

// What a run of such operations makes of every (channel value, alpha) pair.
struct ChannelTable {
    std::vector<TableStep> steps;
    Spare target;  // 256 x 256: x the channel value, y the alpha
};
constexpr size_t kChannelTables = 8;

struct Gl {
    bool active = false;
    Program sprite[kSpriteModes][2][2];  // mode slot, opaque, wipe; made on first use
    PixelProgram pixel[kPixelOps][2];  // op; texelFetch with clamping, or plain nearest sampling
    GLuint nearest = 0;                // sampler of the plain pixel programs
    GLuint vao = 0, ibo = 0, white = 0;
    GLuint vbo = 0;   // a plan's vertices
    GLuint quad = 0;  // single quads: pixel operations, presentation
    Scratch scratch[2];
    std::vector<Spare> spares;
    // Channel tables: the input (every channel value beside every alpha), the
    // work targets their operations pass between, the tables made, newest last.
    GLuint tableInput = 0;
    Spare tableWork[2], tableBlend;
    std::vector<ChannelTable> tables;
    GLuint twoTargets = 0;  // a pixel pass writing its result into a second surface too (CopyAfter)
    bool blendEach = false;  // blending set draw buffer by draw buffer (GL ES 3.2)
    GlPlan plan;  // GlExecute's, kept for its storage
} gl;

const char* kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aMaskUv;
uniform vec4 uProjection;  // scale x, scale y, offset x, offset y
out vec2 vUv;
out vec4 vColour;
out vec2 vMaskUv;
void main() {
    vUv = aUv;
    vColour = aColour;
    vMaskUv = aMaskUv;
    gl_Position = vec4(aPos * uProjection.xy + uProjection.zw, 0.0, 1.0);
}
)";

// Output per blend mode; the fixed-function blend (SetBlend) completes it.
const char* kSpriteFragment = R"(
precision highp float;
in vec2 vUv;
in vec4 vColour;
in vec2 vMaskUv;
uniform sampler2D uTexture;
uniform sampler2D uMask;
uniform vec2 uWipe;  // threshold, range (grey / 255)
out vec4 outColour;
void main() {
    vec4 t = texture(uTexture, vUv);
#if OPAQUE
    t.a = 1.0;
#endif
#if WIPE
    float m = texture(uMask, vMaskUv).r;
    t *= clamp((m - uWipe.x) / uWipe.y, 0.0, 1.0);
#endif
    vec3 c = t.rgb * vColour.rgb;
    float level = vColour.a;
#if MODE == 0
    outColour = vec4(c, t.a);
#elif MODE == 17
    outColour = vec4(c, t.a) * level;
#elif MODE == 2
    outColour = vec4(c * t.a * level, 0.0);
#elif MODE == 11
    outColour = vec4(vec3(1.0 - t.a * level) + c * level, 0.0);
#else
    outColour = vec4(c * level, 0.0);
#endif
}
)";

const char* kPixelFragment = R"(
precision highp float;
in vec2 vUv;
in vec2 vMaskUv;
uniform sampler2D uSource;
uniform sampler2D uBlend;
uniform sampler2D uTable;
uniform ivec4 uSourceRect;  // x, y, width, height in the texture
uniform ivec4 uBlendRect;
uniform ivec2 uOrigin;      // destination rectangle's corner in its framebuffer
uniform float uRatio;
uniform ivec4 uSelect;
uniform float uCopyOpaque;  // 1: the second target's alpha is 1
layout(location = 0) out vec4 outColour;
layout(location = 1) out vec4 outCopy;  // the same, where a second target is bound
#if PLAIN
// Every destination pixel has its own source and blend texel: sampled at
// texel centres, nearest.
#define FETCH_SOURCE texture(uSource, vUv)
#define FETCH_BLEND texture(uBlend, vMaskUv)
#else
vec4 Fetch(sampler2D s, ivec4 rect, ivec2 p) {
    return texelFetch(s, rect.xy + clamp(p, ivec2(0), rect.zw - 1), 0);
}
#define FETCH_SOURCE Fetch(uSource, uSourceRect, p)
#define FETCH_BLEND Fetch(uBlend, uBlendRect, p)
#endif
float Pick(vec4 s, vec4 b, int i) { return i < 4 ? s[i] : b[i - 4]; }
// Each colour channel looked up at (its value, the alpha), in its own channel
// of the table; the alpha from the red channel's entry.
vec4 LookUp(vec4 v) {
    ivec4 k = ivec4(v * 255.0 + 0.5);
    vec4 red = texelFetch(uTable, ivec2(k.r, k.a), 0);
    return vec4(red.r, texelFetch(uTable, ivec2(k.g, k.a), 0).g, texelFetch(uTable, ivec2(k.b, k.a), 0).b, red.a);
}
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy) - uOrigin;
    vec4 s = FETCH_SOURCE;
#if OP == 5
    outColour = LookUp(s);
#elif OP == 6
    vec4 b = FETCH_BLEND;
    outColour = LookUp(vec4(Pick(s, b, uSelect.x), Pick(s, b, uSelect.y), Pick(s, b, uSelect.z), Pick(s, b, uSelect.w)));
#elif OP == 3
    outColour = vec4(s.rgb * s.a, s.a);
#elif OP == 4
    outColour = s.a > 0.0 ? vec4(min(s.rgb / s.a, vec3(1.0)), s.a) : vec4(0.0);
#else
    vec4 b = FETCH_BLEND;
    vec4 r;
#if OP == 0
    r = vec4(Pick(s, b, uSelect.x), Pick(s, b, uSelect.y), Pick(s, b, uSelect.z), Pick(s, b, uSelect.w));
#elif OP == 1
    r = vec4(1.0 - (1.0 - s.rgb) * (1.0 - b.rgb), s.a);
#else
    vec3 low = 2.0 * s.rgb * b.rgb, high = 1.0 - 2.0 * (1.0 - s.rgb) * (1.0 - b.rgb);
    r = vec4(mix(low, high, step(0.5, b.rgb)), s.a);
#endif
    outColour = mix(s, r, uRatio);
#endif
    outCopy = vec4(outColour.rgb, max(outColour.a, uCopyOpaque));
}
)";

GLuint Compile(GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        LogPrintf("shader compile failed: %s\n", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const std::string& vertex, const std::string& fragment) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex), fs = Compile(GL_FRAGMENT_SHADER, fragment);
    GLuint program = 0;
    if (vs && fs) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            LogPrintf("shader link failed\n");
            glDeleteProgram(program);
            program = 0;
        }
    }
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return program;
}

std::string Defines(std::initializer_list<std::pair<const char*, int>> values) {
    std::string text = "#version 300 es\n";
    for (const auto& [name, value] : values) text += "#define " + std::string(name) + " " + std::to_string(value) + "\n";
    return text;
}

// The program for a blend mode (made on first use; 0 when it fails to build).
const Program& SpriteProgram(int mode, bool opaque, bool wipe) {
    Program& p = gl.sprite[SpriteModeSlot(mode)][opaque][wipe];
    if (p.id) return p;
    p.id = Link(kSpriteVertex, Defines({{"MODE", mode}, {"OPAQUE", opaque}, {"WIPE", wipe}}) + kSpriteFragment);
    if (!p.id) return p;
    glUseProgram(p.id);
    glUniform1i(glGetUniformLocation(p.id, "uTexture"), 0);
    glUniform1i(glGetUniformLocation(p.id, "uMask"), 1);
    p.projection = glGetUniformLocation(p.id, "uProjection");
    p.wipe = glGetUniformLocation(p.id, "uWipe");
    return p;
}

bool MakePixelProgram(PixelProgram& p, int op, bool plain) {
    p.id = Link(kSpriteVertex, Defines({{"OP", op}, {"PLAIN", plain}}) + kPixelFragment);
    if (!p.id) return false;
    glUseProgram(p.id);
    glUniform1i(glGetUniformLocation(p.id, "uSource"), 0);
    glUniform1i(glGetUniformLocation(p.id, "uBlend"), 1);
    glUniform1i(glGetUniformLocation(p.id, "uTable"), 2);
    p.projection = glGetUniformLocation(p.id, "uProjection");
    p.ratio = glGetUniformLocation(p.id, "uRatio");
    p.select = glGetUniformLocation(p.id, "uSelect");
    p.srcRect = glGetUniformLocation(p.id, "uSourceRect");
    p.blendRect = glGetUniformLocation(p.id, "uBlendRect");
    p.origin = glGetUniformLocation(p.id, "uOrigin");
    p.copyOpaque = glGetUniformLocation(p.id, "uCopyOpaque");
    return true;
}

GLuint MakeTexture(int width, int height, const void* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

bool BindFramebuffer(Surface& s) {
    if (!s.framebuffer) {
        glGenFramebuffers(1, &s.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.texture, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            LogPrintf("render target %dx%d is incomplete\n", s.width, s.height);
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
    glViewport(0, 0, s.width, s.height);
    return true;
}

void SetFilter(Surface& s, int filter) {
    if (s.filter == filter) return;
    glBindTexture(GL_TEXTURE_2D, s.texture);
    const GLint f = filter ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    s.filter = filter;
}

}  // namespace

void GlSetBlendFunction(int mode) {
    switch (mode) {
        case kBlendAdd:
        case kBlendAddStraight:
            glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
            glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case kBlendSubtract:
            glBlendEquationSeparate(GL_FUNC_REVERSE_SUBTRACT, GL_FUNC_ADD);
            glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case kBlendMultiply:
            glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
            glBlendFuncSeparate(GL_ZERO, GL_SRC_COLOR, GL_ZERO, GL_ONE);
            break;
        default:  // 0 and 17: premultiplied "over"
            glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
            glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
    }
}

namespace {

void SetBlend(int mode) {
    glEnable(GL_BLEND);
    GlSetBlendFunction(mode);
}

// Copies a surface into a scratch texture of the same size, for operations
// that read the surface they write.
GLuint CopyToScratch(Surface& s, int slot) {
    Scratch& sc = gl.scratch[slot];
    if (sc.width != s.width || sc.height != s.height) {
        if (sc.texture) glDeleteTextures(1, &sc.texture);
        sc.texture = MakeTexture(s.width, s.height, nullptr);
        sc.width = s.width;
        sc.height = s.height;
    }
    BindFramebuffer(s);
    glBindTexture(GL_TEXTURE_2D, sc.texture);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, s.width, s.height);
    return sc.texture;
}

// A texture of the given size with a complete framebuffer (an empty one when
// that fails).
Spare MakeTarget(int width, int height) {
    Spare target{MakeTexture(width, height, nullptr), 0, width, height};
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteFramebuffers(1, &target.framebuffer);
        glDeleteTextures(1, &target.texture);
        return {};
    }
    return target;
}

void DeleteTarget(Spare& target) {
    if (target.framebuffer) glDeleteFramebuffers(1, &target.framebuffer);
    if (target.texture) glDeleteTextures(1, &target.texture);
    target = {};
}

// A spare texture of the surface's size, with a complete framebuffer.
Spare* SpareFor(const Surface& s) {
    for (Spare& spare : gl.spares)
        if (spare.width == s.width && spare.height == s.height) return &spare;
    const Spare spare = MakeTarget(s.width, s.height);
    if (!spare.texture) return nullptr;
    gl.spares.push_back(spare);
    return &gl.spares.back();
}

// Points the projection at a rectangle with its top-left at (x, y) of a
// framebuffer: rectangle pixel (0, 0) is stored at the framebuffer's first row.
void SetProjection(GLint location, int framebufferWidth, int framebufferHeight, int x, int y) {
    const float sx = 2.0f / framebufferWidth, sy = 2.0f / framebufferHeight;
    glUniform4f(location, sx, sy, x * sx - 1.0f, y * sy - 1.0f);
}

bool Empty(const IntRect& r) { return r.right <= r.left || r.bottom <= r.top; }

// Grows the bounds of what was drawn into a surface since its last clear.
void MarkDrawn(Surface& s, const IntRect& r) {
    if (!s.cleared || Empty(r)) return;
    if (Empty(s.drawn)) {
        s.drawn = r;
        return;
    }
    s.drawn = {std::min(s.drawn.left, r.left), std::min(s.drawn.top, r.top), std::max(s.drawn.right, r.right),
               std::max(s.drawn.bottom, r.bottom)};
}

// The surface pixels of an image.
IntRect SurfaceRect(const ImageEntry& e) { return {e.x, e.y, e.x + e.width, e.y + e.height}; }

// The surface pixels that drawing into an image may change: the image, or the
// part of it inside a clip rectangle.
IntRect ScissorOf(const ImageEntry& target, const IntRect* clip) {
    if (!clip) return SurfaceRect(target);
    const int left = std::clamp(clip->left, 0, target.width), top = std::clamp(clip->top, 0, target.height);
    const int right = std::clamp(clip->right, left, target.width);
    const int bottom = std::clamp(clip->bottom, top, target.height);
    return {target.x + left, target.y + top, target.x + right, target.y + bottom};
}

IntRect Intersect(const IntRect& a, const IntRect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// Binds a target for drawing into the part of it inside `clip` (image pixels)
// and `within` (surface pixels), where given.
void BeginTarget(ImageEntry& target, bool colourOnly, const IntRect* clip = nullptr, const IntRect* within = nullptr) {
    BindFramebuffer(*target.surface);
    glEnable(GL_SCISSOR_TEST);
    IntRect scissor = ScissorOf(target, clip);
    if (within) {
        scissor = Intersect(scissor, *within);
        if (Empty(scissor)) scissor = {scissor.left, scissor.top, scissor.left, scissor.top};
    }
    glScissor(scissor.left, scissor.top, scissor.right - scissor.left, scissor.bottom - scissor.top);
    MarkDrawn(*target.surface, scissor);
    // A target without alpha keeps alpha 255.
    const bool keepAlpha = colourOnly || !target.surface->hasAlpha;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, keepAlpha ? GL_FALSE : GL_TRUE);
}

void FillRect(ImageEntry& target, const DrawCommand& c, bool clear) {
    int left = 0, top = 0, right = target.width, bottom = target.height;
    if (clear) {
        left = std::max(left, int(c.x[0]));
        top = std::max(top, int(c.y[0]));
        right = std::min(right, int(c.x[2]));
        bottom = std::min(bottom, int(c.y[2]));
    }
    if (right <= left || bottom <= top) return;
    float r = c.colour[0] / 255.0f, g = c.colour[1] / 255.0f, b = c.colour[2] / 255.0f, a = c.colour[3] / 255.0f;
    if (!target.surface->hasAlpha) {
        a = 1.0f;
    } else if (clear) {
        r = g = b = a = 0.0f;
    } else {
        r *= a;
        g *= a;
        b *= a;
    }
    Surface& s = *target.surface;
    const float colour[4] = {r, g, b, a};
    const bool whole = target.x + left == 0 && target.y + top == 0 && target.x + right == s.width &&
                       target.y + bottom == s.height;
    // Clearing a surface to the colour it is known to hold changes nothing.
    if (whole && s.cleared && Empty(s.drawn) && std::equal(colour, colour + 4, s.clearColour)) return;
    BindFramebuffer(s);
    glEnable(GL_SCISSOR_TEST);
    glScissor(target.x + left, target.y + top, right - left, bottom - top);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
    if (whole) {
        s.cleared = true;
        s.drawn = {};
        std::copy(colour, colour + 4, s.clearColour);
    } else {
        MarkDrawn(s, {target.x + left, target.y + top, target.x + right, target.y + bottom});
    }
}

// Points the vertex attributes at the quads from `firstQuad` of the bound buffer.
void PointAttributes(size_t firstQuad) {
    const size_t base = firstQuad * 4 * sizeof(Vertex);
    const auto at = [base](size_t offset) { return reinterpret_cast<void*>(base + offset); };
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, u)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, r)));
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, mu)));
}

// A source or blend rectangle of a pixel pass, in its texture.
struct PassImage {
    GLuint texture = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int textureWidth = 0, textureHeight = 0;
};

PassImage PassImageOf(const ImageEntry& e, GLuint texture) {
    return {texture, e.x, e.y, e.width, e.height, e.surface->width, e.surface->height};
}

// Draws a pixel operation's quad into the bound framebuffer (of the given
// size): its destination w x h at (x, y), every pixel from the texels at the
// same offsets in the source and blend rectangles.
void RunPixelPass(const PixelProgram& p, bool plain, const int param[6], const PassImage& src,
                  const PassImage& blend, int x, int y, int w, int h, int framebufferWidth, int framebufferHeight,
                  GLuint table = 0, bool overSecond = false) {
    glDisable(GL_BLEND);
    if (overSecond) {  // the second draw buffer takes the result "over" what it holds
        glEnablei(GL_BLEND, 1);
        glBlendEquationSeparatei(1, GL_FUNC_ADD, GL_FUNC_ADD);
        glBlendFuncSeparatei(1, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glUseProgram(p.id);
    SetProjection(p.projection, framebufferWidth, framebufferHeight, x, y);
    glUniform1f(p.ratio, param[0] / 255.0f);
    glUniform4i(p.select, param[2], param[3], param[4], param[5]);
    glUniform4i(p.srcRect, src.x, src.y, src.width, src.height);
    glUniform4i(p.blendRect, blend.x, blend.y, blend.width, blend.height);
    glUniform2i(p.origin, x, y);
    if (table) {
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, table);
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, blend.texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, src.texture);
    const float fw = float(w), fh = float(h);
    const float u0 = float(src.x) / src.textureWidth, v0 = float(src.y) / src.textureHeight;
    const float u1 = (src.x + fw) / src.textureWidth, v1 = (src.y + fh) / src.textureHeight;
    const float m0 = float(blend.x) / blend.textureWidth, n0 = float(blend.y) / blend.textureHeight;
    const float m1 = (blend.x + fw) / blend.textureWidth, n1 = (blend.y + fh) / blend.textureHeight;
    const Vertex quad[4] = {{0, 0, u0, v0, 1, 1, 1, 1, m0, n0},
                            {fw, 0, u1, v0, 1, 1, 1, 1, m1, n0},
                            {fw, fh, u1, v1, 1, 1, 1, 1, m1, n1},
                            {0, fh, u0, v1, 1, 1, 1, 1, m0, n1}};
    if (plain) {
        glBindSampler(0, gl.nearest);
        glBindSampler(1, gl.nearest);
    }
    glBindBuffer(GL_ARRAY_BUFFER, gl.quad);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    PointAttributes(0);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    if (plain) {
        glBindSampler(0, 0);
        glBindSampler(1, 0);
    }
}


// A surface known to hold transparent black everywhere outside `drawn`.
bool ClearedToNothing(const Surface& s) {
    return s.cleared && std::all_of(s.clearColour, s.clearColour + 4, [](float c) { return c == 0; });
}

// A surface known to hold transparent black everywhere.
bool Blank(const Surface& s) { return ClearedToNothing(s) && Empty(s.drawn); }

// Whether a quad (four corners from `v`) shows its texture texel for texel:
// a whole-pixel rectangle, not mirrored, each pixel on the texel at a fixed
// offset from it (`offset`: texel minus target surface pixel).
bool TexelForTexel(const GlVertex* v, const Surface& texture, const ImageEntry& target, int offset[2]) {
    if (v[0].y != v[1].y || v[2].y != v[3].y || v[0].x != v[3].x || v[1].x != v[2].x || v[1].x <= v[0].x ||
        v[3].y <= v[0].y)
        return false;
    const float dx = std::round(v[0].u * texture.width - (v[0].x + target.x));
    const float dy = std::round(v[0].v * texture.height - (v[0].y + target.y));
    for (int k = 0; k < 4; ++k)
        if (v[k].x != std::floor(v[k].x) || v[k].y != std::floor(v[k].y) ||
            std::fabs(v[k].u * texture.width - (v[k].x + target.x) - dx) > 1e-3f ||
            std::fabs(v[k].v * texture.height - (v[k].y + target.y) - dy) > 1e-3f)
            return false;
    offset[0] = int(dx);
    offset[1] = int(dy);
    return true;
}

// A batch right after a pixel operation that copies the operation's result
// onto another surface of the same size, texel for texel at the same place,
// where that surface holds one colour (cleared, nothing drawn since): drawn
// "over" at full level and brightness. The pass then writes that surface too,
// which spares the copy a pass of its own. Onto black of alpha 0 or 1 each
// pixel becomes its texel (s + 0 * (1 - a)), with alpha 1 where the surface
// had it; onto any other colour the pass's second draw buffer blends as the
// copy would, where the GL can blend draw buffers each their own way.
struct CopyAfter {
    Surface* target = nullptr;  // null: none
    bool opaque = false;        // the copy's alpha is 1
    bool over = false;          // the copy is blended "over" the colour below
};

CopyAfter FindCopyAfter(const GlPlan& plan, size_t next, const ImageEntry& dst) {
    if (next >= plan.steps.size()) return {};
    const Surface& out = *dst.surface;
    const GlStep& b = plan.steps[next];
    const ImageEntry* target = FindImage(b.target);
    if (b.kind != DrawKind::Quad || b.quadCount != 1 || b.texture != &out || b.wipe || b.opaque || b.filter ||
        (b.mode != kBlendNone && b.mode != kBlendAlpha) || !target || !out.hasAlpha)
        return {};
    Surface& to = *target->surface;
    const float* below = to.clearColour;
    if (&to == &out || !to.texture || to.width != out.width || to.height != out.height || !to.cleared ||
        !Empty(to.drawn))
        return {};
    const bool black = below[0] == 0 && below[1] == 0 && below[2] == 0 && (below[3] == 0 || below[3] == 1);
    if (!black && !gl.blendEach) return {};
    // Every corner at full brightness and level, on the texel it shows, the
    // quad a whole-pixel rectangle covering the pass's destination and no more.
    const GlVertex* v = &plan.vertices[b.firstQuad * 4];
    int offset[2] = {};
    for (int k = 0; k < 4; ++k)
        if (v[k].r != 1 || v[k].g != 1 || v[k].b != 1 || v[k].a != 1) return {};
    if (!TexelForTexel(v, out, *target, offset) || offset[0] != 0 || offset[1] != 0) return {};
    const IntRect scissor = ScissorOf(*target, b.clipped ? &b.clip : nullptr);
    const IntRect quad{target->x + int(v[0].x), target->y + int(v[0].y), target->x + int(v[2].x),
                       target->y + int(v[2].y)};
    const IntRect drawn = Intersect(scissor, quad);
    const IntRect part = SurfaceRect(dst);
    if (drawn.left != part.left || drawn.top != part.top || drawn.right != part.right || drawn.bottom != part.bottom)
        return {};
    return {&to, black && below[3] == 1, !black};
}

// Leaves nothing attached to the bound two-target framebuffer.
void DetachTwoTargets() {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, 0, 0);
}

// The framebuffer of a pass that writes two textures of one size, bound; 0
// when they can't be drawn into together.
GLuint TwoTargets(GLuint first, GLuint second) {
    if (!gl.twoTargets) {
        glGenFramebuffers(1, &gl.twoTargets);
        glBindFramebuffer(GL_FRAMEBUFFER, gl.twoTargets);
        const GLenum buffers[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
        glDrawBuffers(2, buffers);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, gl.twoTargets);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, first, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, second, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return gl.twoTargets;
    DetachTwoTargets();
    return 0;
}

// Runs a pixel operation; with a channel table, the table stands for the
// operations after it that it was made of, and for the operation itself too
// unless that is a channel select (RunPixelOperations). With a copy, the pass
// writes the copy's surface too, if it can: returns whether it did.
bool PixelOperation(const DrawCommand& c, const Spare* table = nullptr, const CopyAfter& copy = {},
                    const IntRect* within = nullptr) {
    const bool select = c.kind == DrawKind::BlendCopy && PixelOpSlot(c) == 0;
    ImageEntry* dst = FindImage(c.target);
    ImageEntry* src = FindImage(c.image);
    ImageEntry* blend = c.kind == DrawKind::BlendCopy && (!table || select) ? FindImage(c.mask) : src;
    if (!dst || !src || !blend) return false;
    // Without clamping at the edges of the source or blend rectangle, each
    // destination pixel reads one texel of each at a texel centre.
    const bool plain = dst->width <= src->width && dst->height <= src->height && dst->width <= blend->width &&
                       dst->height <= blend->height;
    const PixelProgram& p = gl.pixel[!table ? PixelOpSlot(c) : select ? kSelectTableSlot : kTableSlot][plain];
    if (!p.id) return false;
    Surface& out = *dst->surface;
    // Where every pixel reads the texels at its own offsets, the pass can
    // cover part of the destination alone.
    IntRect part = SurfaceRect(*dst);
    if (within && plain) part = Intersect(part, *within);
    if (Empty(part)) return copy.target != nullptr;
    const bool readsTarget = src->surface == dst->surface || blend->surface == dst->surface;
    // Writing the whole of a surface it reads: the result goes to a spare
    // texture, which then becomes the surface's. Every pixel is written, so
    // nothing of the old contents is needed (a surface without alpha keeps
    // its alpha, so it takes the copy). Writing part of it, where the rest is
    // known to hold its clear colour: the spare is cleared to that around the
    // part.
    const bool restCleared = out.cleared && (Empty(out.drawn) || (out.drawn.left >= part.left && out.drawn.top >= part.top &&
                                                                  out.drawn.right <= part.right &&
                                                                  out.drawn.bottom <= part.bottom));
    const bool whole = part.left == 0 && part.top == 0 && part.right == out.width && part.bottom == out.height;
    Spare* spare = readsTarget && out.hasAlpha && (whole || restCleared) ? SpareFor(out) : nullptr;
    if (spare && !out.framebuffer && !BindFramebuffer(out)) spare = nullptr;  // the spare takes it over
    GLuint srcTexture = src->surface->texture, blendTexture = blend->surface->texture;
    if (readsTarget && !spare) {
        // Reads of the destination's own surface go through a copy.
        if (src->surface == dst->surface) srcTexture = CopyToScratch(out, 0);
        if (blend->surface == dst->surface)
            blendTexture = c.kind == DrawKind::Filter || (table && !select) ? srcTexture : CopyToScratch(out, 1);
    }
    // The copy's surface beside the pass's own target.
    const GLuint twoTargets = copy.target ? TwoTargets(spare ? spare->texture : out.texture, copy.target->texture) : 0;
    if (spare || twoTargets) {
        glBindFramebuffer(GL_FRAMEBUFFER, twoTargets ? twoTargets : spare->framebuffer);
        glViewport(0, 0, out.width, out.height);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Blended, a copy onto a surface without alpha keeps alpha 255.
        if (twoTargets && copy.over && !copy.target->hasAlpha) glColorMaski(1, GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        glDisable(GL_SCISSOR_TEST);
        if (spare && !whole) {
            glEnable(GL_SCISSOR_TEST);
            const IntRect around[4] = {{0, 0, out.width, part.top},
                                       {0, part.bottom, out.width, out.height},
                                       {0, part.top, part.left, part.bottom},
                                       {part.right, part.top, out.width, part.bottom}};
            for (const IntRect& r : around) {
                if (Empty(r)) continue;
                glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
                glClearBufferfv(GL_COLOR, 0, out.clearColour);
            }
            glDisable(GL_SCISSOR_TEST);
        }
        if (!spare) {  // in place: the destination's pixels alone
            glEnable(GL_SCISSOR_TEST);
            glScissor(part.left, part.top, part.right - part.left, part.bottom - part.top);
        }
        MarkDrawn(out, part);
    } else {
        BeginTarget(*dst, false, nullptr, &part);
    }
    if (twoTargets) {
        glUseProgram(p.id);
        glUniform1f(p.copyOpaque, copy.opaque ? 1.0f : 0.0f);
    }
    const int dx = part.left - dst->x, dy = part.top - dst->y, w = part.right - part.left, h = part.bottom - part.top;
    PassImage srcPart = PassImageOf(*src, srcTexture), blendPart = PassImageOf(*blend, blendTexture);
    if (w != dst->width || h != dst->height) {
        srcPart = {srcTexture, src->x + dx, src->y + dy, w, h, srcPart.textureWidth, srcPart.textureHeight};
        blendPart = {blendTexture, blend->x + dx, blend->y + dy, w, h, blendPart.textureWidth, blendPart.textureHeight};
    }
    RunPixelPass(p, plain, c.param, srcPart, blendPart, part.left, part.top, w, h, out.width, out.height,
                 table ? table->texture : 0, twoTargets && copy.over);
    if (twoTargets) {
        DetachTwoTargets();
        MarkDrawn(*copy.target, part);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    if (spare) {
        std::swap(out.texture, spare->texture);
        std::swap(out.framebuffer, spare->framebuffer);
        // The spare's texture has never had its sampling set.
        out.filter = -1;
    }
    return twoTargets != 0;
}

// Whether an operation makes each colour channel of the image it reads into a
// function of that channel and the pixel's alpha alone, and the alpha into a
// function of the alpha: the filters, and screen and hard light against an
// image known to hold one colour (whose pixels, then, are all alike).
bool ChannelWise(const DrawCommand& c, TableStep& step) {
    const ImageEntry* dst = FindImage(c.target);
    const ImageEntry* src = FindImage(c.image);
    if (!dst || !src || src->surface != dst->surface || src->x != dst->x || src->y != dst->y ||
        src->width != dst->width || src->height != dst->height || !dst->surface->hasAlpha)
        return false;
    step = {};
    step.slot = PixelOpSlot(c);
    step.plain = true;
    if (c.kind == DrawKind::Filter) return true;
    const ImageEntry* blend = FindImage(c.mask);
    if (!blend || step.slot == 0 || blend->surface == dst->surface || !blend->surface->cleared ||
        !Empty(blend->surface->drawn))
        return false;
    step.ratio = c.param[0];
    step.plain = dst->width <= blend->width && dst->height <= blend->height;
    std::copy(blend->surface->clearColour, blend->surface->clearColour + 4, step.blendColour);
    return true;
}

// The table for a run of channel-wise operations, made by running the very
// same operations over every (channel value, alpha) pair: a lookup in it gives
// each pixel exactly what the operations one after the other would. Null when
// it can't be made.
const Spare* TableFor(const std::vector<TableStep>& steps) {
    for (size_t i = 0; i < gl.tables.size(); ++i)
        if (gl.tables[i].steps == steps) {
            std::rotate(gl.tables.begin() + long(i), gl.tables.begin() + long(i) + 1, gl.tables.end());
            return &gl.tables.back().target;
        }
    if (!gl.tableInput) {
        std::vector<uint8_t> pairs(256 * 256 * 4);
        for (int alpha = 0; alpha < 256; ++alpha)
            for (int value = 0; value < 256; ++value) {
                uint8_t* p = &pairs[size_t(alpha * 256 + value) * 4];
                p[0] = p[1] = p[2] = uint8_t(value);
                p[3] = uint8_t(alpha);
            }
        gl.tableInput = MakeTexture(256, 256, pairs.data());
        for (Spare& work : gl.tableWork) work = MakeTarget(256, 256);
        gl.tableBlend = MakeTarget(256, 256);
    }
    if (!gl.tableWork[0].texture || !gl.tableWork[1].texture || !gl.tableBlend.texture) return nullptr;
    if (gl.tables.size() == kChannelTables) {
        DeleteTarget(gl.tables.front().target);
        gl.tables.erase(gl.tables.begin());
    }
    ChannelTable table{steps, MakeTarget(256, 256)};
    if (!table.target.texture) return nullptr;
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    GLuint input = gl.tableInput;
    for (size_t i = 0; i < steps.size(); ++i) {
        const TableStep& step = steps[i];
        const PassImage in{input, 0, 0, 256, 256, 256, 256};
        PassImage blend = in;
        if (step.slot == 1 || step.slot == 2) {
            glBindFramebuffer(GL_FRAMEBUFFER, gl.tableBlend.framebuffer);
            glViewport(0, 0, 256, 256);
            glClearColor(step.blendColour[0], step.blendColour[1], step.blendColour[2], step.blendColour[3]);
            glClear(GL_COLOR_BUFFER_BIT);
            blend.texture = gl.tableBlend.texture;
        }
        const Spare& out = i + 1 == steps.size() ? table.target : gl.tableWork[i % 2];
        glBindFramebuffer(GL_FRAMEBUFFER, out.framebuffer);
        glViewport(0, 0, 256, 256);
        const int param[6] = {step.ratio, step.slot == 1 ? kImageBlendScreen : kImageBlendHardLight};
        RunPixelPass(gl.pixel[step.slot][step.plain], step.plain, param, in, blend, 0, 0, 256, 256, 256, 256);
        input = out.texture;
    }
    gl.tables.push_back(std::move(table));
    return &gl.tables.back().target;
}

bool IsPixelOperation(DrawKind kind) { return kind == DrawKind::BlendCopy || kind == DrawKind::Filter; }

// Runs the pixel operation at `first` of the plan's steps, and returns how many
// steps it took: two or more channel-wise operations in a row on one image go
// as one lookup in their table, a single pass instead of one each; so do the
// channel-wise operations right after a full channel select into an image
// (whose picks are exact channel values), looked up as the select writes. A
// copy of the result right after goes with the pass (CopyAfter).
size_t RunPixelOperations(const GlPlan& plan, size_t first) {
    static std::vector<TableStep> steps;
    steps.clear();
    const DrawCommand& head = plan.steps[first].command;
    const ImageEntry* dst = FindImage(head.target);
    if (!dst) return 1;
    const bool selectHead = head.kind == DrawKind::BlendCopy && PixelOpSlot(head) == 0 && head.param[0] == 255;
    TableStep step;
    for (size_t i = first + (selectHead ? 1 : 0); i < plan.steps.size(); ++i) {
        const GlStep& s = plan.steps[i];
        if (!IsPixelOperation(s.kind) || s.command.target != head.target || !ChannelWise(s.command, step)) break;
        steps.push_back(step);
    }
    // Transparent black stays so through a run that ends with a filter: the
    // last multiplies every colour by its alpha of 0, or gives 0 for it.
    if (!selectHead && !steps.empty() && steps.back().slot >= 3 && Blank(*dst->surface))
        return steps.size();
    const Spare* table = steps.size() >= (selectHead ? 1u : 2u) ? TableFor(steps) : nullptr;
    const size_t taken = table ? steps.size() + (selectHead ? 1 : 0) : 1;
    // So it does outside what was drawn into the surface since a clear to
    // it: the pass covers that part alone.
    const IntRect drawn = dst->surface->drawn;
    const bool bounded = !selectHead && !steps.empty() && (table ? steps.back() : steps.front()).slot >= 3 &&
                         ClearedToNothing(*dst->surface);
    const CopyAfter copy = FindCopyAfter(plan, first + taken, *dst);
    return taken + (PixelOperation(head, table, copy, bounded ? &drawn : nullptr) ? 1 : 0);
}

bool SameBatch(const GlStep& a, const GlStep& b) {
    return a.target == b.target && a.mode == b.mode && a.filter == b.filter && a.wipeBorder == b.wipeBorder &&
           a.wipeRange == b.wipeRange && a.texture == b.texture && a.mask == b.mask && a.opaque == b.opaque &&
           a.wipe == b.wipe && a.replace == b.replace && a.clipped == b.clipped &&
           (!a.clipped || (a.clip.left == b.clip.left && a.clip.top == b.clip.top && a.clip.right == b.clip.right &&
                           a.clip.bottom == b.clip.bottom));
}

GlStep BatchOf(const DrawCommand& c, const ImageEntry* image, const ImageEntry* mask) {
    const bool wipe = c.kind == DrawKind::Wipe;
    GlStep step;
    step.kind = DrawKind::Quad;
    step.target = c.target;
    step.mode = c.blendMode;
    step.filter = c.sampleFilter && !(image && !wipe && TexelAligned(c, *image)) ? 1 : 0;
    step.wipeBorder = wipe ? c.param[0] : 0;
    step.wipeRange = wipe ? c.param[1] : 0;
    step.texture = image ? image->surface.get() : nullptr;
    step.mask = mask ? mask->surface.get() : nullptr;
    step.opaque = c.kind != DrawKind::Solid && !c.transparent;
    step.wipe = wipe;
    // An opaque picture drawn "over" at full level leaves nothing of the target
    // (d = s + d * 0): the blend can be left off.
    step.replace = step.opaque && !wipe && c.blendLevel == 255 && (c.blendMode == kBlendNone || c.blendMode == kBlendAlpha);
    step.clipped = c.clipped;
    step.clip = c.clip;
    return step;
}

void AppendQuad(std::vector<Vertex>& vertices, const DrawCommand& c, const ImageEntry* image,
                const ImageEntry* mask) {
    const float level = c.blendLevel / 255.0f;
    float r = c.brightness[0] / 255.0f, g = c.brightness[1] / 255.0f, b = c.brightness[2] / 255.0f;
    if (c.kind == DrawKind::Solid) {
        r *= c.colour[0] / 255.0f;
        g *= c.colour[1] / 255.0f;
        b *= c.colour[2] / 255.0f;
    }
    for (int i = 0; i < 4; ++i) {
        Vertex v{c.x[i], c.y[i], 0.5f, 0.5f, r, g, b, level, 0, 0};
        if (image) {
            const Surface& s = *image->surface;
            v.u = (image->x + c.u[i] * image->width) / s.width;
            v.v = (image->y + c.v[i] * image->height) / s.height;
        }
        if (mask) {
            const Surface& s = *mask->surface;
            v.mu = (mask->x + c.u[i] * mask->width) / s.width;
            v.mv = (mask->y + c.v[i] * mask->height) / s.height;
        }
        vertices.push_back(v);
    }
}

void DrawBatch(const GlPlan& plan, const GlStep& step) {
    ImageEntry* target = FindImage(step.target);
    if (!target) return;
    // A picture of nothing but transparent black, unless drawn opaque, leaves
    // the target as it is in every blend mode.
    if (step.texture && !step.opaque && Blank(*step.texture)) return;
    // Nor do the parts of one shown texel for texel that hold it, when all
    // but what was drawn into it since its clear does: only that is drawn.
    IntRect within{};
    int offset[2] = {};
    const bool bounded = step.texture && !step.opaque && !step.wipe && step.quadCount == 1 &&
                         step.texture != target->surface.get() && ClearedToNothing(*step.texture) &&
                         TexelForTexel(&plan.vertices[step.firstQuad * 4], *step.texture, *target, offset);
    if (bounded) {
        const IntRect& d = step.texture->drawn;
        within = {d.left - offset[0], d.top - offset[1], d.right - offset[0], d.bottom - offset[1]};
    }
    const Program& p = SpriteProgram(step.mode, step.opaque, step.wipe);
    if (!p.id) return;
    GLuint texture = step.texture ? step.texture->texture : gl.white;
    if (step.texture == target->surface.get()) texture = CopyToScratch(*target->surface, 0);
    BeginTarget(*target, step.mode != kBlendNone && step.mode != kBlendAlpha, step.clipped ? &step.clip : nullptr,
                bounded ? &within : nullptr);
    if (step.replace) glDisable(GL_BLEND);
    else SetBlend(step.mode);
    glUseProgram(p.id);
    SetProjection(p.projection, target->surface->width, target->surface->height, target->x, target->y);
    if (step.wipe) {
        // The border sweeps the fade band over the whole grey scale: at 0 every
        // pixel shows, at 255 none does.
        const float range = float(step.wipeRange);
        const float threshold = step.wipeBorder * (255.0f + range) / 255.0f - range;
        glUniform2f(p.wipe, threshold / 255.0f, range / 255.0f);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, step.mask->texture);
        glActiveTexture(GL_TEXTURE0);
    }
    if (step.texture && texture == step.texture->texture) {
        SetFilter(*step.texture, step.filter);
    } else {
        glBindTexture(GL_TEXTURE_2D, texture);
        const GLint f = step.filter ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vbo);
    PointAttributes(step.firstQuad);
    glDrawElements(GL_TRIANGLES, GLsizei(step.quadCount * 6), GL_UNSIGNED_SHORT, nullptr);
}

}  // namespace

bool TexelAligned(const DrawCommand& c, const ImageEntry& image) {
    const auto whole = [](float f) { return f == float(int(f)); };
    for (int i = 0; i < 4; ++i)
        if (!whole(c.x[i]) || !whole(c.y[i]) || !whole(c.u[i] * image.width) || !whole(c.v[i] * image.height))
            return false;
    // Corners top-left, top-right, bottom-right, bottom-left on the pixel grid,
    // the picture's texels one to one and not mirrored.
    return c.y[0] == c.y[1] && c.y[2] == c.y[3] && c.x[0] == c.x[3] && c.x[1] == c.x[2] && c.v[0] == c.v[1] &&
           c.v[2] == c.v[3] && c.u[0] == c.u[3] && c.u[1] == c.u[2] &&
           c.x[1] - c.x[0] == (c.u[1] - c.u[0]) * image.width && c.y[3] - c.y[0] == (c.v[3] - c.v[0]) * image.height;
}

static void GlBuildPlan(const DrawCommand* commands, size_t count, GlPlan& plan) {
    plan.steps.clear();
    plan.vertices.clear();
    bool open = false;  // the last step is a batch that can take more quads
    for (size_t i = 0; i < count; ++i) {
        const DrawCommand& c = commands[i];
        const bool quad = c.kind == DrawKind::Quad || c.kind == DrawKind::Solid || c.kind == DrawKind::Wipe;
        if (!quad) {
            GlStep step;
            step.kind = c.kind;
            step.command = c;
            plan.steps.push_back(step);
            open = false;
            continue;
        }
        if (c.blendLevel == 0 && c.blendMode != kBlendNone) continue;  // level 0 changes nothing
        ImageEntry* image = c.kind == DrawKind::Solid ? nullptr : FindImage(c.image);
        ImageEntry* mask = c.kind == DrawKind::Wipe ? FindImage(c.mask) : nullptr;
        if ((c.kind != DrawKind::Solid && !image) || (c.kind == DrawKind::Wipe && !mask) || !FindImage(c.target))
            continue;
        GlStep step = BatchOf(c, image, mask);
        if (!open || !SameBatch(step, plan.steps.back()) || plan.steps.back().quadCount >= size_t(kMaxBatchQuads)) {
            step.firstQuad = plan.vertices.size() / 4;
            plan.steps.push_back(step);
            open = true;
        }
        ++plan.steps.back().quadCount;
        AppendQuad(plan.vertices, c, image, mask);
    }
}

// Runs a plan: uploads its vertices (all in one), then makes its draw calls.
static void GlRunPlan(const GlPlan& plan) {
    if (!gl.active) return;
    glBindVertexArray(gl.vao);
    if (!plan.vertices.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, gl.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(plan.vertices.size() * sizeof(Vertex)), plan.vertices.data(),
                     GL_STREAM_DRAW);
    }
    for (size_t i = 0; i < plan.steps.size(); ++i) {
        const GlStep& step = plan.steps[i];
        switch (step.kind) {
            case DrawKind::Quad: DrawBatch(plan, step); break;
            case DrawKind::Clear:
            case DrawKind::Fill:
                if (ImageEntry* target = FindImage(step.command.target))
                    FillRect(*target, step.command, step.kind == DrawKind::Clear);
                break;
            default: i += RunPixelOperations(plan, i) - 1; break;
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

bool GlActive() { return gl.active; }

bool GlStartup() {
    for (int op = 0; op < kPixelOps; ++op)
        for (bool plain : {false, true})
            if (!MakePixelProgram(gl.pixel[op][plain], op, plain)) {
                GlShutdown();
                return false;
            }
    glGenSamplers(1, &gl.nearest);
    for (GLenum filter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER})
        glSamplerParameteri(gl.nearest, filter, GL_NEAREST);
    for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
        glSamplerParameteri(gl.nearest, wrap, GL_CLAMP_TO_EDGE);
    glGenVertexArrays(1, &gl.vao);
    glBindVertexArray(gl.vao);
    glGenBuffers(1, &gl.vbo);
    glGenBuffers(1, &gl.quad);
    for (GLuint attribute = 0; attribute < 4; ++attribute) glEnableVertexAttribArray(attribute);
    // Quad k is the triangles (4k, 4k+1, 4k+2) and (4k, 4k+2, 4k+3): corners
    // top-left, top-right, bottom-right, bottom-left.
    std::vector<uint16_t> indices;
    for (int k = 0; k < kMaxBatchQuads; ++k)
        for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(uint16_t(k * 4 + i));
    glGenBuffers(1, &gl.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    const uint8_t white[4] = {255, 255, 255, 255};
    gl.white = MakeTexture(1, 1, white);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    gl.blendEach = major > 3 || (major == 3 && minor >= 2);
    gl.active = true;
    // The programs every frame uses; the rest are made when first drawn with.
    if (!SpriteProgram(kBlendNone, true, false).id || !SpriteProgram(kBlendAlpha, false, false).id) {
        GlShutdown();
        return false;
    }
    return true;
}

void GlShutdown() {
    for (auto& modes : gl.sprite)
        for (auto& opaque : modes)
            for (Program& p : opaque)
                if (p.id) glDeleteProgram(p.id);
    for (auto& op : gl.pixel)
        for (PixelProgram& p : op)
            if (p.id) glDeleteProgram(p.id);
    if (gl.nearest) glDeleteSamplers(1, &gl.nearest);
    if (gl.vbo) glDeleteBuffers(1, &gl.vbo);
    if (gl.quad) glDeleteBuffers(1, &gl.quad);
    if (gl.ibo) glDeleteBuffers(1, &gl.ibo);
    if (gl.vao) glDeleteVertexArrays(1, &gl.vao);
    if (gl.white) glDeleteTextures(1, &gl.white);
    for (Scratch& s : gl.scratch)
        if (s.texture) glDeleteTextures(1, &s.texture);
    for (Spare& s : gl.spares) DeleteTarget(s);
    if (gl.twoTargets) glDeleteFramebuffers(1, &gl.twoTargets);
    for (ChannelTable& t : gl.tables) DeleteTarget(t.target);
    for (Spare& s : gl.tableWork) DeleteTarget(s);
    DeleteTarget(gl.tableBlend);
    if (gl.tableInput) glDeleteTextures(1, &gl.tableInput);
    gl = Gl{};
}

bool GlCreateSurface(Surface& surface, const uint8_t* pixels) {
    if (!gl.active) return true;
    while (glGetError() != GL_NO_ERROR) {
    }
    surface.texture = MakeTexture(surface.width, surface.height, pixels);
    surface.filter = 0;
    surface.cleared = false;
    if (glGetError() != GL_NO_ERROR) {
        GlDestroySurface(surface);
        return false;
    }
    return true;
}

void GlDestroySurface(Surface& surface) {
    if (!gl.active) return;
    if (surface.framebuffer) glDeleteFramebuffers(1, &surface.framebuffer);
    if (surface.texture) glDeleteTextures(1, &surface.texture);
    surface.framebuffer = 0;
    surface.texture = 0;
    surface.cleared = false;
}

void GlExecute(const DrawCommand* commands, size_t count) {
    if (!gl.active) return;
    GlBuildPlan(commands, count, gl.plan);
    GlRunPlan(gl.plan);
}

void GlFinish() {
    if (gl.active) glFinish();
}

bool GlReadPixels(Surface& surface, int x, int y, int width, int height, std::vector<uint8_t>& rgba) {
    if (!gl.active || !BindFramebuffer(surface)) return false;
    rgba.assign(size_t(width) * height * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return glGetError() == GL_NO_ERROR;
}

void GlPresent(Surface& backBuffer, int windowWidth, int windowHeight) {
    if (!gl.active || windowWidth <= 0 || windowHeight <= 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The logical screen keeps its shape: scaled to fit, centred.
    const double scale = std::min(double(windowWidth) / backBuffer.width, double(windowHeight) / backBuffer.height);
    const float w = float(backBuffer.width * scale), h = float(backBuffer.height * scale);
    const float left = (windowWidth - w) / 2, top = (windowHeight - h) / 2;
    const Vertex quad[4] = {{left, top, 0, 0, 1, 1, 1, 1, 0, 0},
                            {left + w, top, 1, 0, 1, 1, 1, 1, 0, 0},
                            {left + w, top + h, 1, 1, 1, 1, 1, 1, 0, 0},
                            {left, top + h, 0, 1, 1, 1, 1, 1, 0, 0}};
    glBindVertexArray(gl.vao);
    glDisable(GL_BLEND);
    const Program& p = SpriteProgram(kBlendNone, true, false);
    glUseProgram(p.id);
    // The window's first row is its bottom: flip.
    glUniform4f(p.projection, 2.0f / windowWidth, -2.0f / windowHeight, -1.0f, 1.0f);
    glActiveTexture(GL_TEXTURE0);
    SetFilter(backBuffer, 1);
    glBindBuffer(GL_ARRAY_BUFFER, gl.quad);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    PointAttributes(0);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
}


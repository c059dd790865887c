// The OpenGL ES 3.0 back end: executes the command list.
//
// Every surface is an RGBA8 texture whose first row is the picture's top row;
// render targets draw into it through a framebuffer with a projection that
// keeps that orientation. Pictures are premultiplied. Quads that share target,
// picture, blend mode, sampling and effect go out in one draw call; the blend
// level and brightness travel in the vertex colour.
#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "platform/log.h"
#include "platform/render_internal.h"

namespace {

constexpr int kMaxBatchQuads = 4096;

struct Vertex {
    float x, y, u, v;        // target pixels, texture coordinates
    float r, g, b, a;        // brightness (0..1) and blend level
    float mu, mv;            // mask texture coordinates (wipe)
};

struct Program {
    GLuint id = 0;
    GLint projection = -1, mode = -1, opaque = -1, wipe = -1;
};

// Pixel operations: image blends and filters.
struct PixelProgram {
    GLuint id = 0;
    GLint projection = -1, op = -1, ratio = -1, select = -1, srcRect = -1, blendRect = -1, origin = -1, src = -1,
          blend = -1;
};

struct Scratch {
    GLuint texture = 0;
    int width = 0, height = 0;
};

struct Gl {
    bool active = false;
    Program sprite, wipe;
    PixelProgram pixel;
    GLuint vao = 0, vbo = 0, ibo = 0, white = 0;
    Scratch scratch[2];
    std::vector<Vertex> vertices;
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
uniform int uMode;
uniform bool uOpaque;
uniform vec2 uWipe;  // threshold, range (grey / 255)
out vec4 outColour;
void main() {
    vec4 t = texture(uTexture, vUv);
    if (uOpaque) t.a = 1.0;
#ifdef WIPE
    float m = texture(uMask, vMaskUv).r;
    t *= clamp((m - uWipe.x) / uWipe.y, 0.0, 1.0);
#endif
    vec3 c = t.rgb * vColour.rgb;
    float level = vColour.a;
    if (uMode == 0) outColour = vec4(c, t.a);
    else if (uMode == 17) outColour = vec4(c, t.a) * level;
    else if (uMode == 2) outColour = vec4(c * t.a * level, 0.0);
    else if (uMode == 11) outColour = vec4(vec3(1.0 - t.a * level) + c * level, 0.0);
    else outColour = vec4(c * level, 0.0);
}
)";

const char* kPixelFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uSource;
uniform sampler2D uBlend;
uniform ivec4 uSourceRect;  // x, y, width, height in the texture
uniform ivec4 uBlendRect;
uniform ivec2 uOrigin;      // destination rectangle's corner in its framebuffer
uniform int uOp;
uniform float uRatio;
uniform ivec4 uSelect;
out vec4 outColour;
vec4 Fetch(sampler2D s, ivec4 rect, ivec2 p) {
    return texelFetch(s, rect.xy + clamp(p, ivec2(0), rect.zw - 1), 0);
}
float Pick(vec4 s, vec4 b, int i) { return i < 4 ? s[i] : b[i - 4]; }
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy) - uOrigin;
    vec4 s = Fetch(uSource, uSourceRect, p);
    if (uOp == 10) { outColour = vec4(s.rgb * s.a, s.a); return; }
    if (uOp == 11) { outColour = s.a > 0.0 ? vec4(min(s.rgb / s.a, vec3(1.0)), s.a) : vec4(0.0); return; }
    vec4 b = Fetch(uBlend, uBlendRect, p);
    vec4 r;
    if (uOp == 1) {
        r = vec4(Pick(s, b, uSelect.x), Pick(s, b, uSelect.y), Pick(s, b, uSelect.z), Pick(s, b, uSelect.w));
    } else if (uOp == 5) {
        r = vec4(1.0 - (1.0 - s.rgb) * (1.0 - b.rgb), s.a);
    } else {
        vec3 low = 2.0 * s.rgb * b.rgb, high = 1.0 - 2.0 * (1.0 - s.rgb) * (1.0 - b.rgb);
        r = vec4(mix(low, high, step(0.5, b.rgb)), s.a);
    }
    outColour = mix(s, r, uRatio);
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

bool MakeSpriteProgram(Program& p, bool wipe) {
    p.id = Link(kSpriteVertex, std::string("#version 300 es\n") + (wipe ? "#define WIPE\n" : "") + kSpriteFragment);
    if (!p.id) return false;
    glUseProgram(p.id);
    glUniform1i(glGetUniformLocation(p.id, "uTexture"), 0);
    glUniform1i(glGetUniformLocation(p.id, "uMask"), 1);
    p.projection = glGetUniformLocation(p.id, "uProjection");
    p.mode = glGetUniformLocation(p.id, "uMode");
    p.opaque = glGetUniformLocation(p.id, "uOpaque");
    p.wipe = glGetUniformLocation(p.id, "uWipe");
    return true;
}

bool MakePixelProgram(PixelProgram& p) {
    p.id = Link(kSpriteVertex, kPixelFragment);
    if (!p.id) return false;
    glUseProgram(p.id);
    glUniform1i(glGetUniformLocation(p.id, "uSource"), 0);
    glUniform1i(glGetUniformLocation(p.id, "uBlend"), 1);
    p.projection = glGetUniformLocation(p.id, "uProjection");
    p.op = glGetUniformLocation(p.id, "uOp");
    p.ratio = glGetUniformLocation(p.id, "uRatio");
    p.select = glGetUniformLocation(p.id, "uSelect");
    p.srcRect = glGetUniformLocation(p.id, "uSourceRect");
    p.blendRect = glGetUniformLocation(p.id, "uBlendRect");
    p.origin = glGetUniformLocation(p.id, "uOrigin");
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

void SetBlend(int mode) {
    glEnable(GL_BLEND);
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

// Points the projection at a target rectangle: target pixel (0, 0) is the
// rectangle's top-left, stored at the framebuffer's first row.
void SetProjection(GLint location, const Surface& s, const ImageEntry& target) {
    const float sx = 2.0f / s.width, sy = 2.0f / s.height;
    glUniform4f(location, sx, sy, target.x * sx - 1.0f, target.y * sy - 1.0f);
}

void BeginTarget(ImageEntry& target, bool colourOnly) {
    BindFramebuffer(*target.surface);
    glEnable(GL_SCISSOR_TEST);
    glScissor(target.x, target.y, target.width, target.height);
    // A target without alpha keeps alpha 255.
    const bool keepAlpha = colourOnly || !target.surface->hasAlpha;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, keepAlpha ? GL_FALSE : GL_TRUE);
}

void FillRect(ImageEntry& target, const DrawCommand& c, bool clear) {
    BindFramebuffer(*target.surface);
    int left = 0, top = 0, right = target.width, bottom = target.height;
    if (clear) {
        left = std::max(left, int(c.x[0]));
        top = std::max(top, int(c.y[0]));
        right = std::min(right, int(c.x[2]));
        bottom = std::min(bottom, int(c.y[2]));
    }
    if (right <= left || bottom <= top) return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(target.x + left, target.y + top, right - left, bottom - top);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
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
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void PixelOperation(const DrawCommand& c) {
    ImageEntry* dst = FindImage(c.target);
    ImageEntry* src = FindImage(c.image);
    ImageEntry* blend = c.kind == DrawKind::BlendCopy ? FindImage(c.mask) : src;
    if (!dst || !src || !blend) return;
    // Reads of the destination's own surface go through a copy.
    GLuint srcTexture = src->surface == dst->surface ? CopyToScratch(*src->surface, 0) : src->surface->texture;
    GLuint blendTexture = c.kind == DrawKind::Filter        ? srcTexture
                          : blend->surface == dst->surface ? CopyToScratch(*blend->surface, 1)
                                                           : blend->surface->texture;
    BeginTarget(*dst, false);
    glDisable(GL_BLEND);
    const PixelProgram& p = gl.pixel;
    glUseProgram(p.id);
    SetProjection(p.projection, *dst->surface, *dst);
    glUniform1i(p.op, c.kind == DrawKind::Filter ? c.param[0] : c.param[1]);
    glUniform1f(p.ratio, c.param[0] / 255.0f);
    glUniform4i(p.select, c.param[2], c.param[3], c.param[4], c.param[5]);
    glUniform4i(p.srcRect, src->x, src->y, src->width, src->height);
    glUniform4i(p.blendRect, blend->x, blend->y, blend->width, blend->height);
    glUniform2i(p.origin, dst->x, dst->y);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, blendTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, srcTexture);
    const float w = float(dst->width), h = float(dst->height);
    const Vertex quad[4] = {{0, 0, 0, 0, 1, 1, 1, 1, 0, 0},
                            {w, 0, 0, 0, 1, 1, 1, 1, 0, 0},
                            {w, h, 0, 0, 1, 1, 1, 1, 0, 0},
                            {0, h, 0, 0, 1, 1, 1, 1, 0, 0}};
    glBindBuffer(GL_ARRAY_BUFFER, gl.vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
}

// Everything a run of quads must share to go out in one draw call.
struct BatchKey {
    int target, mode, filter, wipeBorder, wipeRange;
    const Surface* texture;
    const Surface* mask;
    bool opaque, wipe;
    bool operator==(const BatchKey&) const = default;
};

BatchKey KeyOf(const DrawCommand& c, const ImageEntry* image, const ImageEntry* mask) {
    const bool wipe = c.kind == DrawKind::Wipe;
    return BatchKey{c.target,
                    c.blendMode,
                    c.sampleFilter,
                    wipe ? c.param[0] : 0,
                    wipe ? c.param[1] : 0,
                    image ? image->surface.get() : nullptr,
                    mask ? mask->surface.get() : nullptr,
                    c.kind != DrawKind::Solid && !c.transparent,
                    wipe};
}

void AppendQuad(const DrawCommand& c, const ImageEntry* image, const ImageEntry* mask) {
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
        gl.vertices.push_back(v);
    }
}

void DrawBatch(const BatchKey& key) {
    if (gl.vertices.empty()) return;
    ImageEntry* target = FindImage(key.target);
    if (!target) {
        gl.vertices.clear();
        return;
    }
    GLuint texture = key.texture ? key.texture->texture : gl.white;
    if (key.texture == target->surface.get()) texture = CopyToScratch(*target->surface, 0);
    BeginTarget(*target, key.mode != kBlendNone && key.mode != kBlendAlpha);
    SetBlend(key.mode);
    const Program& p = key.wipe ? gl.wipe : gl.sprite;
    glUseProgram(p.id);
    SetProjection(p.projection, *target->surface, *target);
    glUniform1i(p.mode, key.mode);
    glUniform1i(p.opaque, key.opaque ? 1 : 0);
    if (key.wipe) {
        // The border sweeps the fade band over the whole grey scale: at 0 every
        // pixel shows, at 255 none does.
        const float range = float(key.wipeRange);
        const float threshold = key.wipeBorder * (255.0f + range) / 255.0f - range;
        glUniform2f(p.wipe, threshold / 255.0f, range / 255.0f);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, key.mask->texture);
        glActiveTexture(GL_TEXTURE0);
    }
    if (key.texture && texture == key.texture->texture) {
        SetFilter(*const_cast<Surface*>(key.texture), key.filter);
    } else {
        glBindTexture(GL_TEXTURE_2D, texture);
        const GLint f = key.filter ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(gl.vertices.size() * sizeof(Vertex)), gl.vertices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, GLsizei(gl.vertices.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    gl.vertices.clear();
}

}  // namespace

bool GlActive() { return gl.active; }

bool GlStartup() {
    if (!MakeSpriteProgram(gl.sprite, false) || !MakeSpriteProgram(gl.wipe, true) || !MakePixelProgram(gl.pixel)) {
        GlShutdown();
        return false;
    }
    glGenVertexArrays(1, &gl.vao);
    glBindVertexArray(gl.vao);
    glGenBuffers(1, &gl.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, mu)));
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
    gl.active = true;
    return true;
}

void GlShutdown() {
    if (gl.sprite.id) glDeleteProgram(gl.sprite.id);
    if (gl.wipe.id) glDeleteProgram(gl.wipe.id);
    if (gl.pixel.id) glDeleteProgram(gl.pixel.id);
    if (gl.vbo) glDeleteBuffers(1, &gl.vbo);
    if (gl.ibo) glDeleteBuffers(1, &gl.ibo);
    if (gl.vao) glDeleteVertexArrays(1, &gl.vao);
    if (gl.white) glDeleteTextures(1, &gl.white);
    for (Scratch& s : gl.scratch)
        if (s.texture) glDeleteTextures(1, &s.texture);
    gl = Gl{};
}

bool GlCreateSurface(Surface& surface, const uint8_t* pixels) {
    if (!gl.active) return true;
    while (glGetError() != GL_NO_ERROR) {
    }
    surface.texture = MakeTexture(surface.width, surface.height, pixels);
    surface.filter = 0;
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
}

void GlExecute(const DrawCommand* commands, size_t count) {
    if (!gl.active) return;
    glBindVertexArray(gl.vao);
    BatchKey current{};
    bool open = false;
    for (size_t i = 0; i < count; ++i) {
        const DrawCommand& c = commands[i];
        const bool quad = c.kind == DrawKind::Quad || c.kind == DrawKind::Solid || c.kind == DrawKind::Wipe;
        if (quad) {
            if (c.blendLevel == 0 && c.blendMode != kBlendNone) continue;  // level 0 changes nothing
            ImageEntry* image = c.kind == DrawKind::Solid ? nullptr : FindImage(c.image);
            ImageEntry* mask = c.kind == DrawKind::Wipe ? FindImage(c.mask) : nullptr;
            if ((c.kind != DrawKind::Solid && !image) || (c.kind == DrawKind::Wipe && !mask) || !FindImage(c.target))
                continue;
            const BatchKey key = KeyOf(c, image, mask);
            if (open && (!(key == current) || gl.vertices.size() >= kMaxBatchQuads * 4)) DrawBatch(current);
            current = key;
            open = true;
            AppendQuad(c, image, mask);
            continue;
        }
        if (open) DrawBatch(current);
        open = false;
        if (c.kind == DrawKind::Clear || c.kind == DrawKind::Fill) {
            if (ImageEntry* target = FindImage(c.target)) FillRect(*target, c, c.kind == DrawKind::Clear);
        } else {
            PixelOperation(c);
        }
    }
    if (open) DrawBatch(current);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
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
    glUseProgram(gl.sprite.id);
    // The window's first row is its bottom: flip.
    glUniform4f(gl.sprite.projection, 2.0f / windowWidth, -2.0f / windowHeight, -1.0f, 1.0f);
    glUniform1i(gl.sprite.mode, kBlendNone);
    glUniform1i(gl.sprite.opaque, 1);
    glActiveTexture(GL_TEXTURE0);
    SetFilter(backBuffer, 1);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
}

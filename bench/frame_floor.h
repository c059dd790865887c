// The floor of a frame benchmark, measured in the same run: the command list
// of one frame recorded, then drawn again and again through a minimal batched
// path of plain GL ES 3 calls that shares nothing with the renderer's back end
// but the surfaces' textures and each blend mode's GL blend function
// (MinimalFloor), in rounds that alternate with
// rounds of real frames, each round waiting until its frames are drawn. The
// counters give both per-frame wall times (the best round of each, as load
// from elsewhere on the shared machine only adds) and their ratio.
//
// The minimal path does the same pixels' worth of work with the least a GPU
// can be asked for: one program (a texture times a colour), one vertex buffer
// filled once a frame, every quad with the target rectangle, picture, blend and
// sampling of its command, quads merged into the fewest draw calls (a quad
// joins an earlier batch of the same state on its target when nothing drawn
// since overlaps it), state set only when it changes. Clears and fills are
// scissored clears; a pixel operation is one unblended quad over its
// destination, reading its source once, and its blend image once where it has
// one not known to hold a single colour (into a scratch target of the
// destination's size when it writes a surface it reads).
#pragma once

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <map>
#include <vector>

#include "platform/draw.h"
#include "platform/render_internal.h"

class MinimalFloor {
public:
    explicit MinimalFloor(const std::vector<DrawCommand>& commands) {
        MakeObjects();
        for (const DrawCommand& c : commands) Add(c);
        Finish();
    }
    ~MinimalFloor() {
        for (const auto& [texture, framebuffer] : framebuffers_) glDeleteFramebuffers(1, &framebuffer);
        for (const auto& [size, scratch] : scratch_) glDeleteTextures(1, &scratch);
        glDeleteTextures(1, &white_);
        glDeleteSamplers(2, samplers_);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ibo_);
        glDeleteVertexArrays(1, &vao_);
        glDeleteProgram(program_);
        glDeleteProgram(twoProgram_);
    }
    MinimalFloor(const MinimalFloor&) = delete;
    MinimalFloor& operator=(const MinimalFloor&) = delete;

    void Draw() {
        glUseProgram(program_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                     GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE0);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        current_ = Current{};
        for (const Step& step : steps_) Run(step);
        glBindSampler(0, 0);
        glDisable(GL_SCISSOR_TEST);
    }

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    enum class Op { Quads, Clear, Copy };
    struct Step {
        Op op = Op::Quads;
        int target = 0;           // image handle drawn into
        int image = 0;            // picture (0: solid); Copy: the source
        int blendImage = 0;       // Copy: the blend image (0: none)
        int blend = 0, filter = 0;  // blend -1: none
        int left = 0, top = 0, right = 0, bottom = 0;  // bounds in target pixels
        float colour[4] = {};     // Clear
        bool clipped = false;     // Quads: scissored to `clip`
        IntRect clip{};
        size_t firstQuad = 0, quadCount = 0;
    };
    struct Current {
        GLuint framebuffer = ~0u, texture = ~0u;
        int blend = -2, filter = -1;  // -2: not known
        bool scissor = false;
    };

    GLuint program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0, samplers_[2] = {};
    GLint projection_ = -1;
    GLuint twoProgram_ = 0;  // a copy that reads a source and a blend image
    GLint twoProjection_ = -1;
    std::vector<Step> steps_;
    std::vector<Vertex> vertices_;
    std::vector<Vertex> quadVertices_;  // vertices per quad, before batches are laid out
    std::vector<std::vector<size_t>> batchQuads_;
    std::map<GLuint, GLuint> framebuffers_;
    std::map<std::pair<int, int>, GLuint> scratch_;
    std::map<GLuint, std::array<float, 4>> uniform_;  // surfaces last cleared whole, not drawn into since
    size_t segmentStart_ = 0;  // first step that later quads may join
    Current current_;

    static GLuint Shader(GLenum type, const char* text) {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        return shader;
    }

    static GLuint Link(const char* vertex, const char* fragment) {
        const GLuint vs = Shader(GL_VERTEX_SHADER, vertex);
        const GLuint fs = Shader(GL_FRAGMENT_SHADER, fragment);
        const GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        glDeleteShader(vs);
        glDeleteShader(fs);
        return program;
    }

    void MakeObjects() {
        const char* vertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec4 uProjection;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = vec4(aPos * uProjection.xy + uProjection.zw, 0.0, 1.0);
})";
        program_ = Link(vertex, R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
out vec4 outColour;
void main() { outColour = texture(uTexture, vUv) * vColour; })");
        projection_ = glGetUniformLocation(program_, "uProjection");
        twoProgram_ = Link(vertex, R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
uniform sampler2D uBlend;
out vec4 outColour;
void main() { outColour = texture(uTexture, vUv) * texture(uBlend, vUv); })");
        twoProjection_ = glGetUniformLocation(twoProgram_, "uProjection");
        glUseProgram(twoProgram_);
        glUniform1i(glGetUniformLocation(twoProgram_, "uBlend"), 1);
        glGenVertexArrays(1, &vao_);
        glBindVertexArray(vao_);
        glGenBuffers(1, &vbo_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
        glGenBuffers(1, &ibo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBindVertexArray(0);
        glGenSamplers(2, samplers_);
        for (int i = 0; i < 2; ++i) {
            const GLint f = i ? GL_LINEAR : GL_NEAREST;
            glSamplerParameteri(samplers_[i], GL_TEXTURE_MIN_FILTER, f);
            glSamplerParameteri(samplers_[i], GL_TEXTURE_MAG_FILTER, f);
            glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        const uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    }

    static bool SameClip(const Step& s, const DrawCommand& c) {
        return s.clipped == c.clipped && (!c.clipped || (s.clip.left == c.clip.left && s.clip.top == c.clip.top &&
                                                         s.clip.right == c.clip.right && s.clip.bottom == c.clip.bottom));
    }

    static bool Overlaps(const Step& a, int left, int top, int right, int bottom) {
        return a.left < right && left < a.right && a.top < bottom && top < a.bottom;
    }

    void Add(const DrawCommand& c) {
        const bool quad = c.kind == DrawKind::Quad || c.kind == DrawKind::Solid || c.kind == DrawKind::Wipe;
        if (!quad) {
            Step step;
            step.op = c.kind == DrawKind::Clear || c.kind == DrawKind::Fill ? Op::Clear : Op::Copy;
            step.target = c.target;
            step.image = c.image;
            if (c.kind == DrawKind::BlendCopy) step.blendImage = c.mask;
            const ImageEntry* target = FindImage(c.target);
            if (!target) return;
            step.right = target->width;
            step.bottom = target->height;
            if (c.kind == DrawKind::Clear) {
                step.left = std::max(0, int(c.x[0]));
                step.top = std::max(0, int(c.y[0]));
                step.right = std::min(step.right, int(c.x[2]));
                step.bottom = std::min(step.bottom, int(c.y[2]));
            }
            for (int i = 0; i < 4; ++i) step.colour[i] = c.colour[i] / 255.0f;
            steps_.push_back(step);
            segmentStart_ = steps_.size();
            if (step.op == Op::Copy) {
                batchQuads_.resize(steps_.size());
                batchQuads_.back().push_back(quadVertices_.size() / 4);
                const float l = float(target->x), t = float(target->y);
                const float r = l + float(target->width), b = t + float(target->height);
                for (const Vertex& v : {Vertex{l, t, 0, 0, 1, 1, 1, 1}, Vertex{r, t, 1, 0, 1, 1, 1, 1},
                                        Vertex{r, b, 1, 1, 1, 1, 1, 1}, Vertex{l, b, 0, 1, 1, 1, 1, 1}})
                    quadVertices_.push_back(v);
            }
            return;
        }
        if (c.blendLevel == 0 && c.blendMode != kBlendNone) return;
        const ImageEntry* target = FindImage(c.target);
        const ImageEntry* image = c.kind == DrawKind::Solid ? nullptr : FindImage(c.image);
        if (!target || (c.kind != DrawKind::Solid && !image)) return;
        // The quad's vertices and bounds.
        const float level = c.blendLevel / 255.0f;
        std::vector<Vertex> quadVertices;
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        for (int i = 0; i < 4; ++i) {
            Vertex v{c.x[i] + target->x, c.y[i] + target->y, 0.5f, 0.5f, c.brightness[0] / 255.0f,
                     c.brightness[1] / 255.0f, c.brightness[2] / 255.0f, level};
            if (image) {
                const Surface& s = *image->surface;
                v.u = (image->x + c.u[i] * image->width) / s.width;
                v.v = (image->y + c.v[i] * image->height) / s.height;
            }
            minX = std::min(minX, c.x[i]), maxX = std::max(maxX, c.x[i]);
            minY = std::min(minY, c.y[i]), maxY = std::max(maxY, c.y[i]);
            quadVertices.push_back(v);
        }
        const int left = int(minX) - 1, top = int(minY) - 1, right = int(maxX) + 2, bottom = int(maxY) + 2;
        const int picture = image ? c.image : 0;
        const Surface* texture = image ? image->surface.get() : nullptr;
        // Bilinear sampling only where it can make a difference, blending only
        // where the target shows through.
        const int filter = c.sampleFilter && !(image && c.kind != DrawKind::Wipe && TexelAligned(c, *image)) ? 1 : 0;
        const bool over = c.blendMode == kBlendNone || c.blendMode == kBlendAlpha;
        const int blend = c.kind == DrawKind::Quad && !c.transparent && c.blendLevel == 255 && over ? -1
                          : over                                                                    ? kBlendAlpha
                                                                                                    : c.blendMode;
        // The latest batch of the same state since the last target switch or
        // whole-surface step, if no quad drawn after it overlaps this one.
        size_t join = steps_.size();
        for (size_t i = steps_.size(); i-- > segmentStart_;) {
            const Step& s = steps_[i];
            if (s.op != Op::Quads || s.target != c.target) break;
            const ImageEntry* other = s.image ? FindImage(s.image) : nullptr;
            if ((other ? other->surface.get() : nullptr) == texture && s.blend == blend && s.filter == filter &&
                SameClip(s, c)) {
                join = i;
                break;
            }
            if (Overlaps(s, left, top, right, bottom)) break;
        }
        if (join == steps_.size()) {
            if (!steps_.empty() && steps_.back().op == Op::Quads && steps_.back().target != c.target)
                segmentStart_ = steps_.size();
            Step step;
            step.target = c.target;
            step.image = picture;
            step.blend = blend;
            step.filter = filter;
            step.left = left, step.top = top, step.right = right, step.bottom = bottom;
            step.clipped = c.clipped;
            step.clip = c.clip;
            steps_.push_back(step);
            batchQuads_.resize(steps_.size());
        }
        Step& step = steps_[join];
        step.left = std::min(step.left, left), step.top = std::min(step.top, top);
        step.right = std::max(step.right, right), step.bottom = std::max(step.bottom, bottom);
        batchQuads_.resize(steps_.size());
        batchQuads_[join].push_back(quadVertices_.size() / 4);
        quadVertices_.insert(quadVertices_.end(), quadVertices.begin(), quadVertices.end());
    }

    // Lays the vertices out batch after batch, and the quads' indices.
    void Finish() {
        vertices_.clear();
        batchQuads_.resize(steps_.size());
        for (size_t i = 0; i < steps_.size(); ++i) {
            steps_[i].firstQuad = vertices_.size() / 4;
            steps_[i].quadCount = batchQuads_[i].size();
            for (size_t q : batchQuads_[i])
                vertices_.insert(vertices_.end(), quadVertices_.begin() + q * 4, quadVertices_.begin() + q * 4 + 4);
        }
        std::vector<GLuint> indices;
        for (GLuint k = 0; k < GLuint(vertices_.size() / 4); ++k)
            for (GLuint i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(k * 4 + i);
        glBindVertexArray(vao_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLuint)), indices.data(),
                     GL_STATIC_DRAW);
        glBindVertexArray(0);
    }

    GLuint FramebufferOf(GLuint texture) {
        GLuint& framebuffer = framebuffers_[texture];
        if (!framebuffer) {
            glGenFramebuffers(1, &framebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        }
        return framebuffer;
    }

    GLuint ScratchOf(int width, int height) {
        GLuint& texture = scratch_[{width, height}];
        if (!texture) {
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            current_.texture = ~0u;
        }
        return texture;
    }

    void BindTarget(GLuint texture, int width, int height) {
        const GLuint framebuffer = FramebufferOf(texture);
        if (framebuffer == current_.framebuffer) return;
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, width, height);
        glUniform4f(projection_, 2.0f / width, 2.0f / height, -1.0f, -1.0f);
        current_.framebuffer = framebuffer;
    }

    // -1: no blend.
    void SetBlend(int mode) {
        if (mode == current_.blend) return;
        const int was = current_.blend;
        current_.blend = mode;
        if (mode < 0) {
            glDisable(GL_BLEND);
            return;
        }
        if (was < 0) glEnable(GL_BLEND);  // off, or not known
        GlSetBlendFunction(mode);
    }

    void Use(GLuint texture, int filter) {
        if (texture != current_.texture) glBindTexture(GL_TEXTURE_2D, texture), current_.texture = texture;
        if (filter != current_.filter) glBindSampler(0, samplers_[filter]), current_.filter = filter;
    }

    void Run(const Step& step) {
        const ImageEntry* target = FindImage(step.target);
        if (!target) return;
        const Surface& out = *target->surface;
        if (step.op == Op::Clear) {
            // A clear of a whole surface to the colour it holds is no work.
            const std::array<float, 4> colour{step.colour[0], step.colour[1], step.colour[2], step.colour[3]};
            const bool whole = target->x + step.left == 0 && target->y + step.top == 0 &&
                               target->x + step.right == out.width && target->y + step.bottom == out.height;
            const auto known = uniform_.find(out.texture);
            if (whole && known != uniform_.end() && known->second == colour) return;
            if (whole) uniform_[out.texture] = colour;
            else uniform_.erase(out.texture);
            BindTarget(out.texture, out.width, out.height);
            if (!current_.scissor) glEnable(GL_SCISSOR_TEST), current_.scissor = true;
            glScissor(target->x + step.left, target->y + step.top, step.right - step.left, step.bottom - step.top);
            glClearColor(step.colour[0], step.colour[1], step.colour[2], step.colour[3]);
            glClear(GL_COLOR_BUFFER_BIT);
            return;
        }
        if (step.op == Op::Quads && step.clipped) {
            if (!current_.scissor) glEnable(GL_SCISSOR_TEST), current_.scissor = true;
            glScissor(target->x + step.clip.left, target->y + step.clip.top, step.clip.right - step.clip.left,
                      step.clip.bottom - step.clip.top);
        } else if (current_.scissor) {
            glDisable(GL_SCISSOR_TEST), current_.scissor = false;
        }
        GLuint texture = white_;
        if (step.image) {
            const ImageEntry* image = FindImage(step.image);
            if (!image) return;
            texture = image->surface->texture;
        }
        uniform_.erase(out.texture);
        if (step.op == Op::Copy) {
            // A blend image known to hold one colour needs no reading.
            const ImageEntry* blend = step.blendImage ? FindImage(step.blendImage) : nullptr;
            if (blend && uniform_.count(blend->surface->texture)) blend = nullptr;
            const GLuint blendTexture = blend ? blend->surface->texture : 0;
            // Into a scratch target when it would read what it writes.
            if (texture == out.texture || blendTexture == out.texture)
                BindTarget(ScratchOf(out.width, out.height), out.width, out.height);
            else BindTarget(out.texture, out.width, out.height);
            SetBlend(-1);
            Use(texture, 0);
            if (blend) {
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(GL_TEXTURE_2D, blendTexture);
                glBindSampler(1, samplers_[0]);
                glActiveTexture(GL_TEXTURE0);
                glUseProgram(twoProgram_);
                glUniform4f(twoProjection_, 2.0f / out.width, 2.0f / out.height, -1.0f, -1.0f);
                glDrawElements(GL_TRIANGLES, GLsizei(step.quadCount * 6), GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(step.firstQuad * 6 * sizeof(GLuint)));
                glUseProgram(program_);
                glBindSampler(1, 0);
                return;
            }
        } else {
            BindTarget(out.texture, out.width, out.height);
            SetBlend(step.blend);
            Use(texture, step.filter);
        }
        glDrawElements(GL_TRIANGLES, GLsizei(step.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(step.firstQuad * 6 * sizeof(GLuint)));
    }
};

template <typename RecordFrame>
void ReportFloor(benchmark::State& state, RecordFrame recordFrame) {
    constexpr int kRounds = 15, kFramesPerRound = 16;
    const auto drawRealFrame = [&] {
        recordFrame();
        FlushDrawCommands();
        ResetDrawTrace();
    };
    recordFrame();
    const std::vector<DrawCommand> recorded = GetDrawTrace();
    ResetDrawTrace();
    MinimalFloor floor(recorded);
    const auto time = [](auto draw) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFramesPerRound; ++i) draw();
        GlFinish();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
               kFramesPerRound;
    };
    GlFinish();
    std::vector<double> real, floorTimes;
    for (int round = 0; round < kRounds; ++round) {
        real.push_back(time(drawRealFrame));
        floorTimes.push_back(time([&] { floor.Draw(); }));
    }
    const double best = *std::min_element(real.begin(), real.end());
    const double bestFloor = *std::min_element(floorTimes.begin(), floorTimes.end());
    state.counters["frame_ms"] = best;
    state.counters["floor_ms"] = bestFloor;
    state.counters["ratio"] = best / bestFloor;
    state.counters["commands"] = double(recorded.size());
}

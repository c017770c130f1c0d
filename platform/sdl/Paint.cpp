#include "platform/sdl/Paint.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace hex::sdl {
namespace {

Uint8 channel(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Vertex vertex(glm::vec2 p, SDL_Color c, glm::vec2 uv = glm::vec2(0.0f)) {
    return {{p.x, p.y}, c, {uv.x, uv.y}};
}

int circleSegments(float radius) {
    return std::clamp(static_cast<int>(radius * 0.5f), 12, 64);
}

void prepareTexture(SDL_Texture* t, SDL_Color tint) {
    SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(t, tint.a);
}

} // namespace

SDL_Color toSdlColor(const Color& c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

void fillRect(SDL_Renderer& r, const SDL_FRect& rect, SDL_Color c) {
    if (c.a == 0) return;
    SDL_SetRenderDrawColor(&r, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(&r, &rect);
}

void fillConvex(SDL_Renderer& r, std::span<const glm::vec2> points, SDL_Color c) {
    if (points.size() < 3 || c.a == 0) return;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(points.size());
    for (glm::vec2 p : points)
        vertices.push_back(vertex(p, c));
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i)
        indices.insert(indices.end(), {0, i, i + 1});
    SDL_RenderGeometry(&r, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

namespace {

// The outline of a circle as a polygon fine enough for its size on screen.
std::vector<glm::vec2> circlePoints(glm::vec2 centre, float radius) {
    const int n = circleSegments(radius);
    std::vector<glm::vec2> points;
    points.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
        points.push_back(centre + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
    return points;
}

} // namespace

void fillCircle(SDL_Renderer& r, glm::vec2 centre, float radius, SDL_Color c) {
    fillConvex(r, circlePoints(centre, radius), c);
}

void strokeCircle(SDL_Renderer& r, glm::vec2 centre, float radius, float width, SDL_Color c) {
    strokePolyline(r, circlePoints(centre, radius), true, width, c);
}

void strokePolyline(SDL_Renderer& r, std::span<const glm::vec2> points, bool closed, float width,
                    SDL_Color c) {
    if (points.size() < 2 || c.a == 0) return;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    const std::size_t segments = closed ? points.size() : points.size() - 1;
    vertices.reserve(segments * 4);
    indices.reserve(segments * 6);
    const float half = std::max(width, 0.5f) * 0.5f;
    for (std::size_t i = 0; i < segments; ++i) {
        const glm::vec2 a = points[i], b = points[(i + 1) % points.size()];
        glm::vec2 d = b - a;
        const float l = std::sqrt(d.x * d.x + d.y * d.y);
        if (l <= 0.0f) continue;
        d /= l;
        // Each segment runs on by half the width at both ends, so joins have no notch.
        const glm::vec2 n(-d.y * half, d.x * half), e = d * half;
        const int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {vertex(a - e + n, c), vertex(a - e - n, c), vertex(b + e + n, c),
                                         vertex(b + e - n, c)});
        indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
    }
    SDL_RenderGeometry(&r, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

namespace {

void drawFrameOf(SDL_Renderer& r, SDL_Texture* texture, const SpriteFrame& frame, glm::vec2 origin,
                 glm::vec2 xAxis, glm::vec2 yAxis, SDL_Color tint) {
    const SDL_Rect& src = frame.rect();
    const glm::vec2 pivot = frame.sheet->pivot;
    // Sheet pixel corner (cx, cy), y down, to the screen.
    auto place = [&](float cx, float cy) { return origin + xAxis * (cx - pivot.x) + yAxis * (pivot.y - cy); };
    const float w = static_cast<float>(src.w), h = static_cast<float>(src.h);
    prepareTexture(texture, tint);
    constexpr float kStraight = 1e-4f;
    if (std::abs(xAxis.y) < kStraight && std::abs(yAxis.x) < kStraight) {
        const glm::vec2 a = place(0.0f, 0.0f), b = place(w, h);
        const SDL_FRect dst{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
        const int flip =
            (xAxis.x < 0.0f ? SDL_FLIP_HORIZONTAL : 0) | (yAxis.y > 0.0f ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(&r, texture, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    int tw = 1, th = 1;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const float u0 = static_cast<float>(src.x) / static_cast<float>(tw),
                u1 = static_cast<float>(src.x + src.w) / static_cast<float>(tw);
    const float v0 = static_cast<float>(src.y) / static_cast<float>(th),
                v1 = static_cast<float>(src.y + src.h) / static_cast<float>(th);
    const SDL_Color white{255, 255, 255, 255};
    prepareTexture(texture, white);
    const SDL_Vertex v[4] = {vertex(place(0, 0), tint, {u0, v0}), vertex(place(w, 0), tint, {u1, v0}),
                             vertex(place(0, h), tint, {u0, v1}), vertex(place(w, h), tint, {u1, v1})};
    const int indices[6] = {0, 1, 2, 2, 1, 3};
    SDL_RenderGeometry(&r, texture, v, 4, indices, 6);
}

} // namespace

void drawFrame(SDL_Renderer& r, const SpriteFrame& frame, glm::vec2 origin, glm::vec2 xAxis, glm::vec2 yAxis,
               SDL_Color tint) {
    drawFrameOf(r, frame.sheet->texture.get(), frame, origin, xAxis, yAxis, tint);
}

void drawFrameFlash(SDL_Renderer& r, const SpriteFrame& frame, glm::vec2 origin, glm::vec2 xAxis,
                    glm::vec2 yAxis, SDL_Color flash) {
    if (SDL_Texture* white = frame.sheet->silhouette.get())
        drawFrameOf(r, white, frame, origin, xAxis, yAxis, flash);
}

void drawFramePart(SDL_Renderer& r, const SpriteFrame& frame, const SDL_Rect& src, const SDL_FRect& dst,
                   SDL_Color tint) {
    SDL_Texture* texture = frame.sheet->texture.get();
    prepareTexture(texture, tint);
    SDL_RenderCopyF(&r, texture, &src, &dst);
}

} // namespace hex::sdl

// The particle ring of a piece record: points strewn around a circle-shaped piece (a flickering
// ring of radius m_nMass) or along a line-shaped creature, drawn as additive point sprites.
//
// The arrays hold ParticleCounts + 1 entries; the last is updated but never drawn. Begin is the
// only place that sizes them, so Update and Render run without allocating.
#include <bit>
#include <cmath>

#include "engine/puzzle_piece_memento.h"
#include "engine/strings.h"
#include "platform/platform.h"

namespace zg {

namespace {

constexpr float kDefaultPointSize = 10.0f;
constexpr float kJitter = 25.0f;

uint32_t NowMs() {
    const Clock* clock = Services().clock;
    return clock ? clock->Now() : 0;
}

float Sign(float v) {
    return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}

}  // namespace

bool PuzzlePieceMemento::HasRingShape() const {
    if (m_ptrShape.IsLine()) return true;
    return m_ptrShape.IsCircle() &&
           (IEquals(m_ptrShape.m_strStyle, "normal") || IEquals(m_ptrShape.m_strStyle, "ring"));
}

void PuzzlePieceMemento::Begin() {
    m_ringR = -1.0f;
    m_ringG = RndSingle();
    m_ringB = RndSingle();
    if (lngFloatSize == 0) lngFloatSize = std::bit_cast<uint32_t>(kDefaultPointSize);
    if (!currTexture) currTexture = GetParticleTexture(ParticleTexture::particle);
    m_spiralDivisor = 0.0f;
    m_ringRadius = 40.0f;
    const size_t count = static_cast<size_t>(ParticleCounts > 0 ? ParticleCounts : 0) + 1;
    m_ringParticles.assign(count, Particle{});
    ScreenVertex fresh;
    fresh.diffuse = 0;  // invisible until Update places it
    m_ringVertices.assign(count, fresh);
    const float sinceLast = static_cast<float>(NowMs() - m_lastUpdateMs) / 100.0f;
    for (size_t i = 0; i < count; ++i) {
        m_ringVertices[i].rhw = 1.0f;
        m_ringParticles[i].UpdateParticle(sinceLast);
        Reset(static_cast<int32_t>(i));
    }
}

void PuzzlePieceMemento::Reset(int32_t i) {
    if (i < 0 || static_cast<size_t>(i) >= m_ringParticles.size()) return;
    if (i == 0) m_spiralDivisor += 10.0f;
    const float spread = std::atan(static_cast<float>(i % 3));
    const float angle = static_cast<float>(i) / m_spiralDivisor;
    Particle& p = m_ringParticles[static_cast<size_t>(i)];
    p.ResetIt(sngNewX + spread * std::cos(angle), sngNewY + spread * std::sin(angle), 0.01f, 0.01f, 0.0f,
              0.0f, 5.0f);
    if (m_ringR < 0.0f) {
        const float r = RndSingle();
        const float g = RndSingle();
        const float b = RndSingle();
        p.ResetColor(r, g, b, 1.0f, 0.001f);
    } else {
        p.ResetColor(m_ringR, m_ringG, m_ringB, 1.0f, 0.001f);
    }
}

void PuzzlePieceMemento::JitterPoint(float& x, float& y) {
    if (!m_bRandomOn) return;
    x += RndSingle() * kJitter;
    y += RndSingle() * kJitter;
    // The countdown is per placed point; a count already spent stops the jitter too.
    --m_bRandomTicks;
    if (m_bRandomTicks <= 0) m_bRandomOn = false;
}

bool PuzzlePieceMemento::UpdateCircleRing(float e) {
    const int32_t n = ParticleCounts;
    bool anyVisible = false;
    for (int32_t i = 0; i <= n; ++i) {
        Particle& p = m_ringParticles[static_cast<size_t>(i)];
        p.UpdateParticle(e);
        p.sngA = RndSingle();
        if (p.sngA <= 0.0f) continue;
        anyVisible = true;
        ScreenVertex& v = m_ringVertices[static_cast<size_t>(i)];
        v.diffuse = PackParticleColour(p.sngR, p.sngG, p.sngB, p.sngA);
        // 3.14 rather than pi: the ring leaves a small gap before its first point.
        const float phi = static_cast<float>(i) / static_cast<float>(n) * 2.0f * 3.14f;
        float x = sngNewX + m_ringRadius * std::cos(phi);
        float y = sngNewY + m_ringRadius * std::sin(phi);
        JitterPoint(x, y);
        v.x = x;
        v.y = y;
    }
    return !anyVisible;
}

bool PuzzlePieceMemento::UpdateLineRing() {
    const Shape& s = m_ptrShape;
    const float dx = s.m_nX2 - s.m_nX1;
    const float dy = s.m_nY2 - s.m_nY1;
    const float length = std::sqrt(dx * dx + dy * dy);
    // The step runs parallel to the line but is not a unit step (one y unit per step on a
    // sloped line), so points can overshoot the drawn extent; those are hidden below.
    float ux = 0.0f, uy = 0.0f;
    if (dx == 0.0f) {
        uy = dy < 0.0f ? -1.0f : 1.0f;
    } else if (dy != 0.0f) {
        ux = Sign(dx) * std::fabs(dx / dy);
        uy = Sign(dy);
    } else {
        ux = Sign(dx);
    }
    const int32_t n = ParticleCounts;
    const float step = length / static_cast<float>(n);
    const auto whole = [](float v) { return std::lrint(v); };
    const long extentX = whole(std::fabs(s.m_nStartX2 - s.m_nStartX1));
    const long extentY = whole(std::fabs(s.m_nStartY2 - s.m_nStartY1));
    bool anyVisible = false;
    for (int32_t i = 0; i <= n; ++i) {
        Particle& p = m_ringParticles[static_cast<size_t>(i)];
        p.sngA = RndSingle();
        if (p.sngA <= 0.0f) continue;
        anyVisible = true;
        ScreenVertex& v = m_ringVertices[static_cast<size_t>(i)];
        v.diffuse = PackParticleColour(p.sngR, p.sngG, p.sngB, p.sngA);
        float x = s.m_nStartX1 + step * ux * static_cast<float>(i);
        float y = s.m_nStartY1 + step * uy * static_cast<float>(i);
        JitterPoint(x, y);
        v.x = x;
        v.y = y;
        if (whole(std::fabs(x - s.m_nStartX1)) > extentX && whole(std::fabs(y - s.m_nStartY1)) > extentY) {
            v.diffuse = 0;
        }
    }
    return !anyVisible;
}

bool PuzzlePieceMemento::Update() {
    const uint32_t now = NowMs();
    const float e = static_cast<float>(now - m_lastUpdateMs) / 100.0f * 5.0f;
    m_lastUpdateMs = now;
    m_ringRadius = m_nMass;
    if (m_bSelected) return true;
    // Never begun (or begun with no particles): nothing to place.
    if (ParticleCounts <= 0 || m_ringParticles.size() != static_cast<size_t>(ParticleCounts) + 1) return true;
    if (m_ptrShape.IsLine()) return UpdateLineRing();
    if (HasRingShape()) return UpdateCircleRing(e);
    return true;
}

void PuzzlePieceMemento::Render() {
    DrawDevice* device = Services().device;
    const int count = ParticleCounts;
    // Nothing before Begin, nor after ParticleCounts grew past the arrays.
    if (!device || count <= 0 || static_cast<size_t>(count) > m_ringVertices.size()) return;
    device->SetBlend(BlendMode::Additive);
    device->SetTexture(currTexture.texture);
    device->DrawPointList(m_ringVertices.data(), count, std::bit_cast<float>(lngFloatSize));
}

void PuzzlePieceMemento::RefreshDirectX(int16_t, int16_t) {
    if (m_ptrShape.IsCircle()) {
        if (m_nMass == 0) return;
        ReLocate(static_cast<float>(m_nXPos + 24), static_cast<float>(m_nYPos + 24));
    } else if (!m_ptrShape.IsLine()) {
        return;
    }
    // A ring nobody began starts on its first drawing, once.
    if (m_ringParticles.empty() && HasRingShape()) Begin();
    Update();
    Render();
}

void PuzzlePieceMemento::SetColor(float r, float g, float b) {
    m_ringR = r;
    m_ringG = g;
    m_ringB = b;
    for (Particle& p : m_ringParticles) {
        if (r < 0.0f) {
            p.sngR = RndSingle();
            p.sngG = RndSingle();
            p.sngB = RndSingle();
        } else {
            p.sngR = r;
            p.sngG = g;
            p.sngB = b;
        }
    }
}

void PuzzlePieceMemento::SetParticleSize(float size) {
    lngFloatSize = std::bit_cast<uint32_t>(size);
}

void PuzzlePieceMemento::SetParticleTexture(const TextureRef& texture) {
    currTexture = texture;
}

}  // namespace zg

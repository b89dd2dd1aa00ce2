// The puzzle board's own effects: the fields of stars, glows and cows behind it, and the glow
// trails that light pieces leave on it.
//
// A background field is scattered over the 800 x 600 screen; its points creep right by a
// quarter pixel per frame and wrap round. It is drawn in four batches of rising point size:
// batch q (0 to 3) starts at vertex nearest(q N / 4) and holds nearest(N / 4) points
// (N = ParticleCounts). Its particles fade and are never re-emitted: a faded point stays in
// the array, invisible.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "effects/particle_effect.h"

namespace zg {

class BackgroundField : public ParticleEffect {
  public:
    // Steps every particle (the step moves only the particle, not its point), recolours each
    // point and moves it 0.25 pixel right; a point that reaches x = 800 returns to x = 0 at a
    // new random height.
    bool Update() override;
    // Four point lists, one per batch.
    void Render() override;

    // First vertex and point count of batch q for a field of n points.
    static int32_t BatchStart(int32_t n, int q);
    static int32_t BatchCount(int32_t n);
    float BatchPointSize(int q) const { return m_sizes[q]; }

  protected:
    explicit BackgroundField(const std::array<float, 4>& sizes) : ParticleEffect(sizes[0]), m_sizes(sizes) {}
    void Reset(int32_t i) override;

  private:
    std::array<float, 4> m_sizes;
};

// Stars of the puzzle board: point sizes 5, 10, 15, 20, texture "particle".
class colBackgroundStars final : public BackgroundField {
  public:
    colBackgroundStars() : BackgroundField({5.0f, 10.0f, 15.0f, 20.0f}) {}

  protected:
    const TextureRef* TextureToBind() const override;
};

// Glows of boards and backgrounds: point sizes 5, 8, 10, 12; texture "glowparticle", or
// "cowparticle" while texVal is 15 (the backgrounds' cow mode).
class colBackgroundGlows final : public BackgroundField {
  public:
    colBackgroundGlows() : BackgroundField({5.0f, 8.0f, 10.0f, 12.0f}) {}
    int16_t texVal = 0;

  protected:
    const TextureRef* TextureToBind() const override;
};

// The puzzle board's cow storm: point sizes 15, 28, 30, 42, texture "cowparticle".
class colBackgroundCows final : public BackgroundField {
  public:
    colBackgroundCows() : BackgroundField({15.0f, 28.0f, 30.0f, 42.0f}) {}

  protected:
    const TextureRef* TextureToBind() const override;
};

// The afterglow that a light piece leaves on the puzzle board (colGlowTrail): a point added at
// every position the piece passes, never fading, its green flickering from frame to frame.

// Point size 10, texture "glowparticle". Starts empty (ParticleCounts 0 before Begin); each
// AddParticle appends one point. Update only recolours: a point shows its particle's red, blue
// and alpha and a random share of its green.
class colGlowTrail final : public ParticleEffect {
  public:
    colGlowTrail() : ParticleEffect(10.0f) {}

    // Appends a point at (x, y), emitted as a green plasma point that never fades. The pool
    // grows by one (the only growth after Begin; capacity is kept between calls) up to
    // kMaxPoints; past that the oldest point gives its place to the new one.
    void AddParticle(int16_t x, int16_t y);

    // Two points a tick for the longest run of a board (600 ticks): a trail shows at least its
    // last run whole, and a board run again and again does not gather points without end.
    static constexpr size_t kMaxPoints = 1200;

    bool Update() override;

    // The piece whose trail this is.
    std::string m_strLightName;

  protected:
    void Reset(int32_t i) override;
    const TextureRef* TextureToBind() const override;

  private:
    float m_sngAccumulator = 0.0f;
    size_t m_oldest = 0;  // the point the next one replaces once the trail is full
};

}  // namespace zg

// The record a puzzle piece (or a critter) carries as its PuzzlePieceInfo: its motion, its grid
// cell, the frames layered over it, its collision shape, what a comet hitting it plays, and the
// particle ring drawn around it.
//
// A board's start record and a piece's live record are often one and the same object (shared);
// "resetpuzzle" copies values between separate ones with CopyVal.
//
// Memory: the ring's particle and vertex arrays are sized by Begin only; Update and Render
// rewrite them in place.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "effects/particle_effect.h"
#include "engine/keyed_collection.h"
#include "engine/variable.h"
#include "platform/draw_device.h"
#include "puzzle/geometry/shape.h"
#include "render/textures.h"

namespace zg {

struct PuzzlePieceMemento {
    std::string m_strName;
    // The type keyword from the puzzle file, and the object type the piece was first made as
    // (kept when the piece is replaced by another kind).
    std::string m_strType;
    std::string m_strOriginalType;
    // The puzzle state the piece stands for; a script's "<puzzlestate>" sound looks it up in
    // the question table. Otherwise stored and copied.
    std::string m_strState;
    // Pixels moved per tick; the accelerations are stored and copied only.
    int16_t m_nVelocityX = 0;
    int16_t m_nVelocityY = 0;
    int16_t m_nAccelerationX = 0;
    int16_t m_nAccelerationY = 0;
    // Also the collision radius of a circle-shaped piece. 10 for a bare record; the loaders
    // of pieces and critters set 15.
    int16_t m_nMass = 10;
    // Whether the child may pick the piece up.
    bool m_bMovable = false;
    // The position last reported to the record, and the piece's grid cell.
    int16_t m_nXPos = 0;
    int16_t m_nYPos = 0;
    int16_t m_nGridPosX = 0;
    int16_t m_nGridPosY = 0;
    // Stored and copied, not used.
    int16_t m_nTemperature = 0;
    bool m_bVisible = false;
    std::string m_strSubType;
    int16_t m_nAngle = 0;
    // For creatures: the name or names of the pieces they were made from.
    std::string m_strTag;
    // In drawing order. m_strName and m_pValue both hold the frame name; entries read from a
    // puzzle file are also keyed by it, others are appended without a key.
    KeyedCollection<variable> m_ptrLayers;
    Shape m_ptrShape;
    // Set while the piece is picked up; the ring freezes.
    bool m_bSelected = false;
    // Played when a comet hits this piece ("nothing" or empty: none).
    std::string m_strSoundName;
    std::string m_strSpecialEffectName;
    // The piece leaves a glow trail; hitting it shakes the board.
    bool m_bGlowTrailOn = false;
    bool m_bQuakeOn = false;
    // The ring jitters while on, for this many particle placements.
    bool m_bRandomOn = false;
    int16_t m_bRandomTicks = 0;

    // ---- The particle ring ----
    // Set before Begin; 100 when not set.
    int32_t ParticleCounts = 100;
    // The point size as the bits of a single (10.0 when not set).
    uint32_t lngFloatSize = 0;
    // The ring's texture; the particle texture ("particle.bmp") when not set.
    TextureRef currTexture;
    // The ring centre.
    float sngNewX = 0.0f;
    float sngNewY = 0.0f;

    // Appends a layer named `frameName` without a key, unless one of that name (ignoring case)
    // is there.
    void AddLayer(const std::string& frameName);
    // Appends a layer keyed by its name (the puzzle file's layer lines).
    void AddKeyedLayer(const std::string& frameName);
    // Removes the first layer of that name (ignoring case).
    void RemoveLayer(const std::string& frameName);

    // Stores the position, moves a circle shape to centre (x + 24, y + 24) with radius m_nMass,
    // and moves the ring centre there.
    void UpdatePosition(int16_t x, int16_t y);
    // Copies the motion, position, grid, names, state, visibility, tag, types, the ring's
    // texture and size into `dest`, and gives `dest` copies of the layers. The shape, the
    // selection, sound, effect, trail, quake and random flags and the ring colour stay.
    void CopyVal(PuzzlePieceMemento& dest) const;

    void SelectPiece() { m_bSelected = true; }
    void ReleasePiece() { m_bSelected = false; }

    // Ring drawing; see puzzle_piece_ring.cpp for the particle formulas.
    // Sizes the arrays (ParticleCounts + 1), takes random colours, the default point size
    // (10) and texture ("particle") where none was set, and emits every point.
    void Begin();
    void Reset(int32_t i);
    // Places the points: around a "normal" or "ring" circle of radius m_nMass at the ring
    // centre, or along a line shape. True when finished: a selected piece (the ring freezes),
    // a shape with no ring, or no point visible.
    bool Update();
    // One additive point list of ParticleCounts points; nothing before Begin.
    void Render();
    // Moves a circle ring (mass not 0) to the piece's centre, then Update and Render; a line
    // does Update and Render; other records draw nothing. A ring never begun is begun by its
    // first drawing. Offsets not used.
    void RefreshDirectX(int16_t offsetX, int16_t offsetY);
    // r < 0: every particle takes its own random colour.
    void SetColor(float r, float g, float b);
    void SetParticleSize(float size);
    void SetParticleTexture(const TextureRef& texture);
    void ReLocate(float x, float y);

    // Read access for tests and the board.
    const std::vector<Particle>& RingParticles() const { return m_ringParticles; }
    const std::vector<ScreenVertex>& RingVertices() const { return m_ringVertices; }
    float RingRed() const { return m_ringR; }
    float RingGreen() const { return m_ringG; }
    float RingBlue() const { return m_ringB; }

  private:
    // A "normal" or "ring" circle, or a line: the shapes that show a ring.
    bool HasRingShape() const;
    // The per-shape halves of Update; true when no point came out visible.
    bool UpdateCircleRing(float e);
    bool UpdateLineRing();
    // Adds the jitter to a placed point while m_bRandomOn, counting m_bRandomTicks down.
    void JitterPoint(float& x, float& y);

    std::vector<Particle> m_ringParticles;
    std::vector<ScreenVertex> m_ringVertices;
    float m_ringR = -1.0f;
    float m_ringG = 0.0f;
    float m_ringB = 0.0f;
    uint32_t m_lastUpdateMs = 0;
    float m_spiralDivisor = 0.0f;
    float m_ringRadius = 40.0f;
};

}  // namespace zg

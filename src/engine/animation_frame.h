// One frame of an object's frames file: a rectangle of the object's picture, a position code,
// the size the object takes while the frame leads, and the directive words that drive the
// hit animation of puzzle pieces and critters.
#pragma once
#include <cstdint>
#include <string>

namespace zg {

inline constexpr float kUprightAngle = 1.5707964f;  // pi/2 in single precision

// Places a frame relative to its object's position: code -1 keeps the position ("stable"),
// 0 or more is an absolute position, and below -1 is an offset by the code's magnitude:
// position - code when `normal`, position + code otherwise.
int32_t FramePosition(int32_t position, int32_t code, bool normal);

// The result of reading one X or Y code line.
struct FrameCode {
    int32_t screen = 0;   // ScreenX / ScreenY
    int32_t setSize = 0;  // FrameSetWidth / FrameSetHeight (only the "A\B" and "A/B" forms)
    bool stablePlusZero = false;
};
// Reads the code grammar: "A\B" or "A/B" (position and frame-set size; A containing "stable"
// gives -1), "A+B" (A + B, or -B when A contains "stable"), "stable" (-1) or a number. The
// first blank of the line is removed before it is split. Numbers that cannot be read give 0
// and are reported against file:line.
FrameCode ParseFrameCode(const std::string& line, const std::string& file, int lineNo);

class AnimationFrame {
  public:
    std::string Name;
    // The frame's name when it has a region file, otherwise "nothing".
    std::string RegionName = "nothing";
    // The region file's game path (below AppPath) when RegionName is set; read by the region
    // loader.
    std::string m_strRegionFile;
    int32_t textureX = 0, textureY = 0, width = 0, height = 0;
    int32_t ScreenX = 0, ScreenY = 0;
    int32_t FrameSetWidth = 0, FrameSetHeight = 0;
    std::string directive;

    bool m_bRotation = false;
    int16_t m_nRotationCommand = 0;  // 0 none, 1 wobble, 2 full turn
    int16_t m_nXCommand = 0;         // 0 none, 1 left, 2 right, 3 circle
    int16_t m_nYCommand = 0;         // 0 none, 1 up, 2 down, 3 circle
    bool processingFrame = false;
    float m_nAngle = kUprightAngle;
    bool m_bBack = false;
    int16_t m_nNumSteps = 0;
    int16_t m_nCurrStep = 0;
    int16_t modifiedScreenX = 0;
    int16_t modifiedScreenY = 0;
    int16_t m_nWobbleAmount = 1;
    bool m_bCoordMode = false;

    // Reads the directive words: "coord_" sets the coordinate mode, "rotation" sets
    // m_bRotation (both found by containment, ignoring case).
    void ProcessPreDirective();
    // "gothit" starts the hit animation described by the first directive word containing
    // "h_" (h_<steps>_<turn>_<x>_<y>); an empty action advances it by one step.
    void UpdateFrameData(const std::string& action);
    float GetAngle() const { return m_nAngle; }
    // The position codes in use: the moved ones while the hit animation runs.
    int32_t GetXCoord() const { return processingFrame ? modifiedScreenX : ScreenX; }
    int32_t GetYCoord() const { return processingFrame ? modifiedScreenY : ScreenY; }
    bool NormalCoordProcessing() const { return m_bCoordMode; }

  private:
    void StartHitAnimation();
    void StepHitAnimation();
};

}  // namespace zg

// Pictures decoded into CPU pixels: for pixel hit tests, the GDI-style drawing path and as the
// source of textures. Decoded once per file and shared.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zg {

// 32-bit pixels as 0xAARRGGBB, rows top to bottom, no padding.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    // True when the file had an alpha channel of its own (a PNG with transparency).
    bool hasAlpha = false;

    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline constexpr uint32_t kTransparentColour = 0xC8C8C8;  // RGB(200, 200, 200)

// Returns a copy of `src` in which every pixel whose RGB equals `keyRgb` (and is opaque) becomes
// 0x00000000: alpha 0 and RGB zeroed, so filtering draws no fringe of the key colour.
Picture ApplyColourKey(const Picture& src, uint32_t keyRgb);

class PictureDecoder {
  public:
    virtual ~PictureDecoder() = default;
    // Decodes BMP, PNG, JPEG or GIF; null when the file is missing or cannot be decoded.
    virtual std::shared_ptr<Picture> Decode(const std::filesystem::path& file) = 0;
};

// Shares decoded pictures by resolved path. Failures are remembered too, so a broken file is
// reported once.
class PictureCache {
  public:
    explicit PictureCache(PictureDecoder& decoder) : m_decoder(decoder) {}
    std::shared_ptr<const Picture> Get(const std::filesystem::path& file);
    void Clear() { m_cache.clear(); }
    size_t Size() const { return m_cache.size(); }
    // The files decoded so far (failures included), and the bytes their pixels take.
    std::vector<std::string> Files() const;
    size_t DecodedBytes() const;

  private:
    PictureDecoder& m_decoder;
    std::unordered_map<std::string, std::shared_ptr<const Picture>> m_cache;
};

}  // namespace zg

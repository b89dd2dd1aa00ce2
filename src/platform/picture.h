// Pictures decoded into CPU pixels: the source of textures and of the opacity masks that pixel
// hit tests read, and the pixels of the CPU drawing path.
//
// Memory: a decoded picture lives only while someone holds it. Once its texture is made, what
// stays is the texture and, for objects, a one-bit opacity mask; the CPU path decodes again
// when it needs the pixels.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zg {

// Leaves new elements uninitialised on resize: a decoded picture's pixels are written whole
// right after, and clearing megabytes first only costs start-up time. Values given explicitly
// (assign, push_back, an initializer list) are stored as usual.
template <class T>
struct DefaultInitAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = DefaultInitAllocator<U>;
    };
    DefaultInitAllocator() = default;
    template <class U>
    DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// 32-bit pixels as 0xAARRGGBB, rows top to bottom, no padding. A resize leaves the new pixels
// unset: write them all.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t, DefaultInitAllocator<uint32_t>> pixels;
    // True when the file had an alpha channel of its own (a PNG with transparency).
    bool hasAlpha = false;

    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline constexpr uint32_t kTransparentColour = 0xC8C8C8;  // RGB(200, 200, 200)

// Returns a copy of `src` in which every pixel whose RGB equals `keyRgb` (and is opaque) becomes
// 0x00000000: alpha 0 and RGB zeroed, so filtering draws no fringe of the key colour.
Picture ApplyColourKey(const Picture& src, uint32_t keyRgb);

// Which pixels count as something to hit: neither the colour key nor, in a picture with an
// alpha channel of its own, fully transparent. One bit per pixel.
class OpacityMask {
  public:
    explicit OpacityMask(const Picture& picture);
    int width() const { return m_width; }
    int height() const { return m_height; }
    // False outside the picture.
    bool Opaque(int64_t x, int64_t y) const;

  private:
    int m_width;
    int m_height;
    std::vector<uint64_t> m_bits;
};

class PictureDecoder {
  public:
    virtual ~PictureDecoder() = default;
    // Decodes BMP, PNG, JPEG or GIF; null when the file is missing or cannot be decoded.
    virtual std::shared_ptr<Picture> Decode(const std::filesystem::path& file) = 0;
};

// Decodes pictures by resolved path, sharing a picture while anyone holds it, and keeps the
// opacity masks. Failures are remembered, so a broken file is read and reported once.
class PictureCache {
  public:
    explicit PictureCache(PictureDecoder& decoder) : m_decoder(decoder) {}
    // The picture, decoded again when nobody holds it any more; null for a failed file.
    std::shared_ptr<const Picture> Get(const std::filesystem::path& file);
    // The picture's opacity mask, kept for the rest of the run; null for a failed file.
    std::shared_ptr<const OpacityMask> GetMask(const std::filesystem::path& file);
    // The mask when one was made already, without decoding; else null.
    std::shared_ptr<const OpacityMask> FindMask(const std::filesystem::path& file) const;
    void Clear();
    // The files decoded so far (failures included), and the bytes their pixels take when
    // decoded (counted once per file).
    std::vector<std::string> Files() const;
    size_t DecodedBytes() const;
    // How many times the decoder ran (a file let go and needed again is decoded again).
    size_t DecodeCount() const { return m_decodes; }

  private:
    struct Entry {
        std::weak_ptr<const Picture> picture;
        std::shared_ptr<const OpacityMask> mask;
        size_t bytes = 0;
        bool failed = false;
    };
    PictureDecoder& m_decoder;
    std::unordered_map<std::string, Entry> m_cache;
    size_t m_decodes = 0;
};

}  // namespace zg

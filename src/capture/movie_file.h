// A thought experiment's movie file: MPEG-4 video in an MP4 container, 800 x 600, written and
// read with FFmpeg's libraries.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/picture.h"

namespace zg {

// Encodes pictures into a movie kept in memory, then writes the file whole, so a failed or
// interrupted movie never leaves a half file behind.
class MovieWriter {
  public:
    MovieWriter();
    ~MovieWriter();
    MovieWriter(const MovieWriter&) = delete;
    MovieWriter& operator=(const MovieWriter&) = delete;

    // Starts a movie of `width` x `height` (even) at `framesPerSecond`. False, with the reason
    // in Error(), when the encoder cannot be opened.
    bool Begin(int width, int height, int framesPerSecond);
    // Adds one frame shown for 1 / framesPerSecond; `picture` must have the movie's size.
    bool AddFrame(const Picture& picture);
    // Ends the movie and writes it to `file`. False when nothing could be written.
    bool Finish(const std::filesystem::path& file);

    int FrameCount() const { return m_frames; }
    const std::string& Error() const { return m_error; }

  private:
    struct Impl;
    bool Drain(bool flushing);

    std::unique_ptr<Impl> m_impl;
    int m_frames = 0;
    std::string m_error;
};

// Decodes a movie's video frames in order.
class MovieReader {
  public:
    MovieReader();
    ~MovieReader();
    MovieReader(const MovieReader&) = delete;
    MovieReader& operator=(const MovieReader&) = delete;

    // False, with the reason in Error(), when the file is missing or holds no video we decode.
    bool Open(const std::filesystem::path& file);
    // The next frame as opaque pixels; nothing at the end of the movie or on damage.
    std::optional<Picture> NextFrame();
    // How long each frame shows, from the movie's frame rate (1000 when it names none).
    int FrameMilliseconds() const { return m_frameMs; }
    const std::string& Error() const { return m_error; }

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    int m_frameMs = 1000;
    std::string m_error;
};

}  // namespace zg

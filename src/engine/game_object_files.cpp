// GameObject: the state file, the animation file (picture, frames file, animation records) and
// the frames file.
#include <string>

#include "engine/data_file.h"
#include "engine/game_object.h"
#include "engine/globals.h"
#include "engine/region.h"
#include "engine/strings.h"
#include "platform/fatal.h"
#include "platform/platform.h"

namespace zg {

namespace {

// Fills a GameObject's tables from its data files: states from one, then picture, frames and
// animations from another. LoadAnimationFile drives the second part: it loads the picture, then
// the frames file, and then reads the rest of its own lines as animation records. That order
// matters, because ReadAnimationRecords looks up each frame name in m_ptrFrames, which
// LoadFramesFile fills. The tables keep the first entry of a name; a later one is reported and
// dropped.
constexpr const char* kGlobalPicturePrefix = "globalpicture_";

}  // namespace

// A record is six lines: name, sound state, animation state, script state and two lines that are
// read and ignored. The word "nothing" is tested on the first record alone and means the file
// holds no states.
void GameObject::LoadStateFile(const std::string& path) {
    auto reader = OpenDataFile(path);
    if (!reader) return;
    std::string name;
    if (!NextRecord(*reader, name) || IEquals(name, "nothing")) return;
    do {
        const int line = reader->LineNumber();
        auto state = std::make_shared<ObjState>();
        state->Name = name;
        state->SoundState = reader->NextLine();
        state->AnimationState = reader->NextLine();
        state->ScriptState = reader->NextLine();
        reader->NextLine();
        reader->NextLine();
        if (!m_ptrObjStates.Add(name, state)) {
            ReportDataError(path, line, "duplicate state \"" + name + "\"; the first is kept");
        }
    } while (NextRecord(*reader, name));
}

void GameObject::LoadAnimationFile(const std::string& path) {
    auto reader = OpenDataFile(path);
    if (!reader) return;
    // LoadCurrentDirectory replaces the root name token only where a backslash follows it; this
    // second pass also takes it inside a file name.
    auto substitute = [this](const std::string& line) {
        return SF_replace(LoadCurrentDirectory(line), "<rootobjectname>", RootObjectName());
    };
    const std::string picture = substitute(reader->NextLine());
    // An object without a picture stops here: its frames file and animation records are not read.
    if (IEquals(picture, "nothing") || picture.empty()) {
        m_strPictureName = "nothing";
        return;
    }
    m_strPictureName = picture;
    LoadPicture(picture);
    const std::string framesFile = substitute(reader->NextLine());
    if (!framesFile.empty() && !IEquals(framesFile, "nothing"))
        LoadFramesFile(Globals().AppPath + framesFile);
    ReadAnimationRecords(*reader, path);
}

// With a device, a global picture shares a texture already held in the global table. Other names
// are loaded as files below AppPath, with an opacity mask beside the texture. The mask does not
// need a device, and without one it also supplies the size.
void GameObject::LoadPicture(const std::string& pictureName) {
    Platform& p = Services();
    if (p.device != nullptr && IContains(pictureName, kGlobalPicturePrefix)) {
        const std::string name =
            SF_replace(SF_remove(SF_remove(pictureName, kGlobalPicturePrefix), kGlobalPicturePrefix),
                       "<objecttype>", m_strObjectType);
        if (const PictureReference* global = FindGlobalPicture(name)) {
            m_texture = global->m_ptrPicture;
            m_nTextureWidth = global->m_nWidth;
            m_nTextureHeight = global->m_nHeight;
        } else {
            ReportDataError(pictureName, 0, "no global picture \"" + name + "\"");
        }
        return;
    }
    const std::string gamePath = Globals().AppPath + pictureName;
    // Held while the texture and the mask are made, so the file is decoded once; a picture
    // some object loaded before needs no decoding at all.
    std::shared_ptr<const Picture> picture;
    if (p.pictures != nullptr && p.files != nullptr) {
        m_strPictureFile = p.files->Resolve(gamePath).string();
        m_ptrOpacity = p.pictures->FindMask(m_strPictureFile);
        if (!m_ptrOpacity) picture = p.pictures->Get(m_strPictureFile);
    }
    if (p.device != nullptr) {
        m_texture = LoadTexture(gamePath, kTransparentColour);
        m_nTextureWidth = static_cast<int16_t>(m_texture.width);
        m_nTextureHeight = static_cast<int16_t>(m_texture.height);
    }
    // The picture is set only when FindMask came back empty, so a mask found in the cache is not
    // asked for twice.
    if (picture) m_ptrOpacity = p.pictures->GetMask(m_strPictureFile);
    if (m_ptrOpacity && p.device == nullptr) {
        m_nTextureWidth = static_cast<int16_t>(m_ptrOpacity->width());
        m_nTextureHeight = static_cast<int16_t>(m_ptrOpacity->height());
    }
}

// A record is a name, an interval, a loop line, a directive and then frame set lines up to
// "statedone" or the end of the file. A set line such as "body hat" becomes one set of two frames.
void GameObject::ReadAnimationRecords(TextReader& reader, const std::string& file) {
    std::string name;
    while (NextRecord(reader, name)) {
        const int line = reader.LineNumber();
        auto animation = std::make_shared<AnimationState>();
        animation->SetName(name);
        animation->SetInterval(ReadNumberLine16(reader, file));
        animation->SetLoopState(IEquals(reader.NextLine(), "loop"));
        const std::string directive = reader.NextLine();
        if (!directive.empty() && !IEquals(directive, "unused") && !IEquals(directive, "nothing")) {
            animation->LoadFileDirective(Globals().AppPath + "\\" + LoadCurrentDirectory(directive));
        }
        std::string setLine;
        while (reader.ReadLine(setLine) && !IEquals(TrimBlanks(setLine), "statedone")) {
            std::vector<std::string> names = SplitNonEmpty(setLine, ' ');
            if (names.empty()) continue;
            // One report for the line, however many of its frames are unknown.
            std::string unknown;
            int unknownCount = 0;
            for (const std::string& frame : names) {
                // Unknown names are collected for the report but stay in the set that is added
                // below.
                if (m_ptrFrames.Contains(frame)) continue;
                unknown += (unknownCount++ == 0 ? "\"" : ", \"") + frame + "\"";
            }
            if (unknownCount > 0) {
                ReportDataError(file, reader.LineNumber(),
                                (unknownCount == 1 ? "unknown frame " : "unknown frames ") + unknown);
            }
            animation->AddFrameSet(std::move(names));
        }
        if (animation->FrameSets().empty()) {
            ReportDataError(file, line, "animation \"" + name + "\" has no frame set");
        }
        if (!m_ptrAnimationStates.Add(name, animation)) {
            ReportDataError(file, line, "duplicate animation \"" + name + "\"; the first is kept");
        }
    }
}

// A record is nine lines: name, region file, x code, y code, texture x, texture y, width, height
// and directive. They are read strictly in that order, so one missing line shifts those after it.
void GameObject::LoadFramesFile(const std::string& path) {
    auto reader = OpenDataFile(path);
    if (!reader) return;
    std::string first;
    while (NextRecord(*reader, first)) {
        auto frame = std::make_shared<AnimationFrame>();
        frame->Name = TrimBlanks(first);
        const int line = reader->LineNumber();
        const std::string region = reader->NextLine();
        if (!region.empty() && !IEquals(region, "nothing")) {
            frame->RegionName = frame->Name;
            frame->m_strRegionFile = LoadCurrentDirectory(region);
        }
        const std::string xLine = reader->NextLine();
        const FrameCode x = ParseFrameCode(xLine, path, reader->LineNumber());
        if (x.stablePlusZero) FatalError("Error: Cannot have the line 'stable+0'");
        frame->ScreenX = x.screen;
        frame->FrameSetWidth = x.setSize;
        const std::string yLine = reader->NextLine();
        const FrameCode y = ParseFrameCode(yLine, path, reader->LineNumber());
        frame->ScreenY = y.screen;
        frame->FrameSetHeight = y.setSize;
        frame->textureX = ReadNumberLine32(*reader, path);
        frame->textureY = ReadNumberLine32(*reader, path);
        frame->width = ReadNumberLine32(*reader, path);
        frame->height = ReadNumberLine32(*reader, path);
        frame->directive = reader->NextLine();
        frame->ProcessPreDirective();
        // A duplicate must leave here before its region file is read, or its regions would be
        // offered under the name of the frame that was kept.
        if (!m_ptrFrames.Add(frame->Name, frame)) {
            ReportDataError(path, line, "duplicate frame \"" + frame->Name + "\"; the first is kept");
            continue;
        }
        if (!frame->m_strRegionFile.empty()) {
            RegionList regions = ReadRegionFile(Globals().AppPath + frame->m_strRegionFile);
            // A frame whose region file gives no regions gets no entry, rather than an empty list.
            if (!regions.empty()) m_ptrFrameRegions.Add(frame->Name, std::move(regions));
        }
    }
}

}  // namespace zg

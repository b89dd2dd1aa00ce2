#include "screens/screen_keeper.h"

#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "engine/data_file.h"
#include "engine/globals.h"
#include "engine/object_types.h"
#include "engine/strings.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace zg {

namespace {

// A screen's record as the saved game keeps it: without the records of shared objects. A shared
// object (the guide, a cursor) is placed by every screen that shows it and is in whatever
// reaction the screen in front has it in: written under another screen, it would bring that
// passing state back on the next start.
std::shared_ptr<GameObjectMemento> WithoutSharedObjects(const GameObjectMemento& record) {
    auto kept = std::make_shared<GameObjectMemento>();
    kept->m_strObjectName = record.m_strObjectName;
    kept->m_strCurrentState = record.m_strCurrentState;
    kept->m_nCurrentX = record.m_nCurrentX;
    kept->m_nCurrentY = record.m_nCurrentY;
    kept->m_bIsVisible = record.m_bIsVisible;
    for (const auto& child : record.m_ptrMementoChildren.Snapshot()) {
        if (!child || IsGlobalObject(child->m_strObjectName)) continue;
        kept->m_ptrMementoChildren.Add(child->m_strObjectName, WithoutSharedObjects(*child));
    }
    return kept;
}

// Screens that stay loaded whatever the layer marks.
bool NeverEvicted(const std::string& screenName) {
    return IEquals(screenName, "tools") || IEquals(screenName, "cursors");
}

// Screens loaded afresh on every fetch.
bool NeverCached(const GameObject& screen) {
    return IEquals(screen.ObjectType(), "subgame") || IContains(screen.ObjectName(), "tutorial") ||
           IContains(screen.ObjectName(), "puzzle");
}

void Age(ScreenCacheEntry& entry) {
    if (entry.m_nTimeStamp < std::numeric_limits<int16_t>::max()) ++entry.m_nTimeStamp;
}

// The saved game's game path: AppPath, a backslash, the file name.
std::string SavedGamePath(const std::string& fileName) {
    return Globals().AppPath + "\\" + fileName;
}

}  // namespace

ScreenKeeper::~ScreenKeeper() = default;

void ScreenKeeper::InitializeScreenKeeper(const std::string& screenMasterFileName,
                                          MessageReceiver* logicLayer, SurfaceHandle screenSurface) {
    m_logicLayer = logicLayer;
    m_screenSurface = screenSurface;
    const std::string listPath = Globals().AppPath + screenMasterFileName;
    auto list = OpenDataFile(listPath);
    if (!list) return;
    std::string line;
    while (list->ReadLine(line)) {
        if (TrimBlanks(line).empty()) continue;
        auto header = OpenDataFile(Globals().AppPath + line);
        if (!header) {
            ReportDataError(listPath, list->LineNumber(),
                            "the screen header \"" + line + "\" does not exist; that screen is left out");
            continue;
        }
        header->NextLine();
        const std::string name = header->NextLine();
        if (name.empty() || !m_screenList.Add(name, ScreenInfoEntry{name, line})) {
            ReportDataError(listPath, list->LineNumber(),
                            "the screen \"" + name + "\" of \"" + line +
                                "\" has no name or one already listed; it is left out");
        }
    }
}

ScreenCacheEntry* ScreenKeeper::FindCacheEntry(const std::string& screenName) {
    for (size_t i = 1; i <= m_cache.Count(); ++i) {
        ScreenCacheEntry& entry = m_cache.Item(i);
        if (entry.m_ptrGameObject && IEquals(entry.m_ptrGameObject->ObjectName(), screenName)) return &entry;
    }
    return nullptr;
}

std::shared_ptr<GameObjectMemento> ScreenKeeper::FindMemento(const std::string& objectName) const {
    for (const auto& memento : m_mementos) {
        if (memento && IEquals(memento->m_strObjectName, objectName)) return memento;
    }
    return nullptr;
}

void ScreenKeeper::ApplyStoredMemento(const std::shared_ptr<GameObject>& screen) {
    if (!screen) return;
    if (std::shared_ptr<GameObjectMemento> memento = FindMemento(screen->ObjectName())) {
        screen->LoadMemento(*memento);
    }
}

void ScreenKeeper::StoreMemento(std::shared_ptr<GameObjectMemento> memento) {
    if (!memento) return;
    const std::string name = memento->m_strObjectName;
    m_mementos.Remove(name);
    m_mementos.Add(name, std::move(memento));
    m_storedChange = true;
}

void ScreenKeeper::StoreMementoOf(GameObject& screen) {
    auto memento = std::make_shared<GameObjectMemento>();
    screen.CreateMemento(*memento);
    StoreMemento(std::move(memento));
}

std::shared_ptr<GameObject> ScreenKeeper::GetScreen(const std::string& screenName) {
    std::shared_ptr<GameObject> found;
    for (size_t i = 1; i <= m_cache.Count(); ++i) {
        ScreenCacheEntry& entry = m_cache.Item(i);
        if (!found && entry.m_ptrGameObject && IEquals(entry.m_ptrGameObject->ObjectName(), screenName)) {
            found = entry.m_ptrGameObject;
            entry.m_bIsReleased = false;
            entry.m_nTimeStamp = 0;
        }
        Age(entry);
    }
    if (found) {
        // After the bookkeeping: applying the memento can reach back into the layer.
        ApplyStoredMemento(found);
        return found;
    }

    const ScreenInfoEntry* info = m_screenList.Find(screenName);
    if (info == nullptr) return nullptr;
    const std::string headerPath = Globals().AppPath + info->m_strScreenFilePath;
    std::shared_ptr<GameObject> screen =
        LoadGameObjectFromFile(headerPath, m_screenSurface, ParentLink(m_logicLayer));
    if (!screen) {
        ReportDataError(headerPath, 1, "the screen \"" + screenName + "\" could not be made from its header");
        return nullptr;
    }
    ApplyStoredMemento(screen);
    if (NeverCached(*screen)) return screen;
    MakeRoom();
    m_cache.Add(screen->ObjectName(), ScreenCacheEntry{screen, 0, false});
    return screen;
}

void ScreenKeeper::MakeRoom() {
    if (m_cache.Count() < kCacheSize) return;
    const ScreenCacheEntry* oldest = nullptr;
    for (const ScreenCacheEntry& entry : m_cache) {
        if (!entry.m_ptrGameObject || !entry.m_bIsReleased) continue;
        if (NeverEvicted(entry.m_ptrGameObject->ObjectName())) continue;
        // Strictly greater: on equal ages the earlier entry stays the choice.
        if (oldest == nullptr || entry.m_nTimeStamp > oldest->m_nTimeStamp) oldest = &entry;
    }
    // Nothing marked free: the cache grows instead.
    if (oldest != nullptr) ReleaseScreen(oldest->m_ptrGameObject.get());
}

void ScreenKeeper::ReleaseScreen(const GameObject* screen) {
    if (screen == nullptr) return;
    const std::string name = screen->ObjectName();
    ScreenCacheEntry* entry = FindCacheEntry(name);
    if (entry == nullptr) return;
    // Hold the screen: the entry goes away below, and releasing reaches into its children.
    std::shared_ptr<GameObject> cached = entry->m_ptrGameObject;
    if (!IEquals(cached->ObjectType(), "subgame")) StoreMementoOf(*cached);
    cached->Release(false);
    for (size_t i = 1; i <= m_cache.Count(); ++i) {
        if (m_cache.Item(i).m_ptrGameObject == cached) {
            m_cache.RemoveAt(i);
            break;
        }
    }
}

void ScreenKeeper::FreeToReleaseScreen(const GameObject* screen) {
    if (screen == nullptr) return;
    if (ScreenCacheEntry* entry = FindCacheEntry(screen->ObjectName())) entry->m_bIsReleased = true;
}

void ScreenKeeper::SaveScreen(const GameObject* screen) {
    if (screen == nullptr || !IContains(screen->ObjectName(), "galaxy")) return;
    if (ScreenCacheEntry* entry = FindCacheEntry(screen->ObjectName())) {
        std::shared_ptr<GameObject> cached = entry->m_ptrGameObject;
        StoreMementoOf(*cached);
    }
}

void ScreenKeeper::LoadScreen(const std::shared_ptr<GameObject>& screen) {
    ApplyStoredMemento(screen);
}

bool ScreenKeeper::DoesScreenExist(const std::string& screenName) const {
    return m_screenList.Contains(screenName);
}

std::vector<std::string> ScreenKeeper::EnumerateScreens() const {
    std::vector<std::string> names;
    for (const ScreenInfoEntry& entry : m_screenList) {
        if (!NeverEvicted(entry.m_strScreenName)) names.push_back(entry.m_strScreenName);
    }
    return names;
}

bool ScreenKeeper::SaveGame(const std::string& fileName) {
    for (const ScreenCacheEntry& entry : m_cache.Snapshot()) {
        if (entry.m_ptrGameObject) StoreMementoOf(*entry.m_ptrGameObject);
    }
    return WriteSavedGame(fileName, StoredGameLines());
}

std::vector<std::string> ScreenKeeper::StoredGameLines() const {
    std::vector<std::string> lines{"begin"};
    for (const auto& memento : m_mementos) {
        if (memento) WithoutSharedObjects(*memento)->SaveToFile(lines);
    }
    lines.push_back("end");
    return lines;
}

bool ScreenKeeper::WriteSavedGame(const std::string& fileName, const std::vector<std::string>& lines) const {
    const std::string gamePath = SavedGamePath(fileName);
    PathResolver* files = Services().files;
    const bool saved = files != nullptr && WriteLinesWhole(files->Resolve(gamePath), lines);
    if (files != nullptr) files->Invalidate();
    // A failed write is told in the event log by the file layer; the previous saved game stays.
    return saved;
}

namespace {

// The saved game's text as the game wrote it: a byte-order mark dropped, UTF-16 read as the
// text it carries, blanks around each line dropped.
std::string SavedGameText(const std::string& bytes) {
    const auto starts = [&bytes](const char* mark, size_t n) { return bytes.compare(0, n, mark, n) == 0; };
    std::string text;
    if (starts("\xEF\xBB\xBF", 3)) {
        text = bytes.substr(3);
    } else if (starts("\xFF\xFE", 2) || starts("\xFE\xFF", 2)) {
        // UTF-16 as a text editor saves it: to UTF-8, pairs of surrogates joined.
        const bool little = bytes[0] == '\xFF';
        const auto unit = [&](size_t i) -> uint32_t {
            const auto lo = static_cast<unsigned char>(bytes[i + (little ? 0 : 1)]);
            const auto hi = static_cast<unsigned char>(bytes[i + (little ? 1 : 0)]);
            return static_cast<uint32_t>(hi << 8 | lo);
        };
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            uint32_t c = unit(i);
            if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
                const uint32_t low = unit(i + 2);
                if (low >= 0xDC00 && low < 0xE000) {
                    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                    i += 2;
                }
            }
            if (c < 0x80) {
                text += static_cast<char>(c);
            } else if (c < 0x800) {
                text += static_cast<char>(0xC0 | c >> 6);
                text += static_cast<char>(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                text += static_cast<char>(0xE0 | c >> 12);
                text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
                text += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                text += static_cast<char>(0xF0 | c >> 18);
                text += static_cast<char>(0x80 | (c >> 12 & 0x3F));
                text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
                text += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
    } else {
        text = bytes;
    }
    // Blanks around a line are an editor's, never the game's: each line is read without them.
    TextReader reader(std::move(text));
    std::string trimmed, line;
    while (reader.ReadLine(line)) trimmed += TrimBlanks(line) + "\r\n";
    return trimmed;
}

std::string DamagedCopyName(const std::string& fileName) {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return fileName + ".damaged-" + stamp;
}

}  // namespace

std::filesystem::path ScreenKeeper::LoadGame(const std::string& fileName) {
    const std::string gamePath = SavedGamePath(fileName);
    PathResolver* files = Services().files;
    if (files == nullptr || !files->Exists(gamePath)) return {};
    const std::filesystem::path real = files->Resolve(gamePath);
    // The real path, for the messages: where a parent would look for the file.
    const std::filesystem::path file = WriteTarget(real);
    std::error_code ec;
    std::ifstream in(real, std::ios::binary);
    const bool readable = std::filesystem::is_regular_file(real, ec) && in.good();
    const std::string bytes = readable ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
    std::filesystem::path keptAside;
    // A saved game that cannot be read whole is never lost: a copy is kept beside it before
    // anything writes over it, and the game goes on from what could be read.
    const auto stop = [&](int line, const std::string& problem) {
        const std::filesystem::path copy = file.parent_path() / DamagedCopyName(file.filename().string());
        const bool kept = readable && WriteFileWhole(copy, bytes);
        if (kept) keptAside = copy;
        LogGeneralWarning(file.string() + ":" + std::to_string(line) + ": " + problem +
                          "; the saved game was read up to there" +
                          (kept ? " and is kept as " + copy.string() : ""));
    };
    if (!readable) {
        stop(0, "the file cannot be read");
        return keptAside;
    }
    TextReader reader(SavedGameText(bytes));
    std::string line;
    if (!reader.ReadLine(line) || !IEquals(line, "begin")) {
        stop(1, "the file does not begin with \"begin\"");
        return keptAside;
    }
    while (reader.ReadLine(line)) {
        if (IEquals(line, "end")) return keptAside;
        if (!IEquals(line, "begin")) {
            stop(reader.LineNumber(),
                 "\"" + line + "\" where a screen's record or the final \"end\" belongs");
            return keptAside;
        }
        const int begin = reader.LineNumber();
        auto memento = std::make_shared<GameObjectMemento>();
        const MementoReadResult result = memento->LoadFromFile(reader);
        if (result.status != MementoReadStatus::Unusable) {
            // Not something SaveGame writes: said, and the later record kept.
            if (FindMemento(memento->m_strObjectName)) {
                LogGeneralWarning(file.string() + ":" + std::to_string(begin) + ": a second record of \"" +
                                  memento->m_strObjectName + "\" replaces the first");
            }
            // A saved game written before shared objects were left out may still hold them.
            StoreMemento(WithoutSharedObjects(*memento));
        }
        if (result.status != MementoReadStatus::Complete) {
            stop(result.line, result.problem);
            return keptAside;
        }
    }
    stop(reader.LineNumber(), "the file ends before its final \"end\"");
    return keptAside;
}

void ScreenKeeper::Release() {
    for (const ScreenCacheEntry& entry : m_cache.Snapshot()) {
        if (entry.m_ptrGameObject) entry.m_ptrGameObject->Release(false);
    }
    m_cache.Clear();
    m_screenList.Clear();
    m_mementos.Clear();
    m_logicLayer = nullptr;
}

}  // namespace zg

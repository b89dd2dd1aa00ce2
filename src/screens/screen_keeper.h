// ScreenKeeper: knows every screen of the game by name from the master list, loads a screen the
// first time it is asked for, keeps loaded screens in a small cache, keeps the saved state
// (a memento) of screens, and writes and reads the saved game. The game logic layer is its only
// user.
//
// The cache holds nominally five screens. A screen is evicted only when the layer has marked it
// free (FreeToReleaseScreen) and the cache is full; the oldest such screen goes, its memento
// kept. Puzzle, tutorial and subgame screens are never cached: they are loaded afresh each time.
//
// Every cached screen is set back to its stored memento each time GetScreen fetches it. Screens
// whose names contain "galaxy" are stored whenever SaveScreen is called, so they keep their
// latest state; the others keep what was stored for them last (at eviction, at the last save,
// or in the saved game read at start-up).
//
// All name comparisons ignore letter case.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "engine/keyed_collection.h"
#include "engine/memento.h"

namespace zg {

struct ScreenInfoEntry {
    // The screen's name: line 2 of its header file.
    std::string m_strScreenName;
    // The header file's path below AppPath, as written in the master list.
    std::string m_strScreenFilePath;
};

struct ScreenCacheEntry {
    std::shared_ptr<GameObject> m_ptrGameObject;
    // GetScreen calls since the screen was last fetched: the age used for eviction. Stops at
    // 32767 instead of wrapping, so a long-unused screen stays the oldest.
    int16_t m_nTimeStamp = 0;
    // The layer has marked the screen free for eviction.
    bool m_bIsReleased = false;
};

class ScreenKeeper {
  public:
    // Caching starts to evict when it holds more than this many screens.
    static constexpr size_t kCacheSize = 5;

    ScreenKeeper() = default;
    ~ScreenKeeper();
    ScreenKeeper(const ScreenKeeper&) = delete;
    ScreenKeeper& operator=(const ScreenKeeper&) = delete;

    // Builds the screen list from `screenMasterFileName` (a game path below AppPath): one header
    // path per line; of each header only the first two lines are read, the name being line 2.
    // `logicLayer` becomes the parent of every screen loaded (it must outlive them), and
    // `screenSurface` is handed to them. A header that does not exist (the "not found" box is
    // shown) and a second screen of the same name are left out and reported as data errors.
    void InitializeScreenKeeper(const std::string& screenMasterFileName, MessageReceiver* logicLayer,
                                SurfaceHandle screenSurface);

    // The screen of that name with its stored memento applied, from the cache or loaded; null
    // when the list has no such screen or it cannot be loaded. Every call ages the cached
    // screens by one; the one fetched starts again at age 1 and is no longer marked free.
    std::shared_ptr<GameObject> GetScreen(const std::string& screenName);
    // Marks the screen's cache entry (if any) free for eviction. Null does nothing.
    void FreeToReleaseScreen(const GameObject* screen);
    // Evicts the screen: stores its memento (unless it is a "subgame"), releases it (not as a
    // final release) and drops its cache entry.
    void ReleaseScreen(const GameObject* screen);
    // Stores the memento of the cached screen of that name, but only when the name contains
    // "galaxy".
    void SaveScreen(const GameObject* screen);
    // Applies the stored memento of that name to the screen; nothing when there is none.
    void LoadScreen(const std::shared_ptr<GameObject>& screen);
    void RefreshScreen(const std::shared_ptr<GameObject>& screen) { LoadScreen(screen); }
    bool DoesScreenExist(const std::string& screenName) const;
    // Every screen name except "cursors" and "tools", in list order.
    std::vector<std::string> EnumerateScreens() const;

    // Stores the memento of every cached screen, then writes "begin", every stored memento in
    // store order and "end" to AppPath + "\" + `fileName`, replacing the file whole (a temporary
    // file, then a rename), so a failed save leaves the previous file as it was. A failure is
    // reported in the event log; returns false then. The records of shared (global) objects are
    // left out of the file: they belong to no one screen. LoadGame leaves them out too.
    bool SaveGame(const std::string& fileName);
    // The saved game's lines as the stored mementos stand now ("begin", each record, "end"),
    // without storing the cached screens first: what the game has kept of the play so far.
    std::vector<std::string> StoredGameLines() const;
    // Writes `lines` as the saved game AppPath + "\" + `fileName`, replacing the file whole.
    bool WriteSavedGame(const std::string& fileName, const std::vector<std::string>& lines) const;
    // Whether a memento was stored since the last call (which clears the mark): something the
    // saved game holds may have changed.
    bool TakeStoredChange() { return std::exchange(m_storedChange, false); }
    // Reads AppPath + "\" + `fileName`, if it exists, into the memento store. A byte-order
    // mark, UTF-16 and blanks around lines are read as the text they carry. A damaged or
    // truncated file is read as far as it is sound; a copy of it is kept beside it as
    // "<fileName>.damaged-YYYYMMDD-HHMMSS", and where it stopped is reported in the event log
    // with the file's real path and line. Returns the copy's path (empty when the file was
    // sound, or the copy could not be made). A block for a name already stored replaces the
    // older one.
    std::filesystem::path LoadGame(const std::string& fileName);

    // Releases every cached screen (not as a final release) and drops the lists.
    void Release();

    // ---- For the layer's own checks and for tests ----
    const KeyedCollection<ScreenInfoEntry>& ScreenList() const { return m_screenList; }
    const KeyedCollection<ScreenCacheEntry>& Cache() const { return m_cache; }
    const KeyedCollection<std::shared_ptr<GameObjectMemento>>& Mementos() const { return m_mementos; }
    // The stored memento of that name, or null.
    std::shared_ptr<GameObjectMemento> FindMemento(const std::string& objectName) const;
    // Stores a memento, replacing (and moving to the end) one of the same object name.
    void StoreMemento(std::shared_ptr<GameObjectMemento> memento);

  private:
    ScreenCacheEntry* FindCacheEntry(const std::string& screenName);
    void ApplyStoredMemento(const std::shared_ptr<GameObject>& screen);
    void StoreMementoOf(GameObject& screen);
    // Evicts the oldest screen marked free, if the cache is full and there is one.
    void MakeRoom();

    KeyedCollection<ScreenInfoEntry> m_screenList;
    KeyedCollection<ScreenCacheEntry> m_cache;
    KeyedCollection<std::shared_ptr<GameObjectMemento>> m_mementos;
    MessageReceiver* m_logicLayer = nullptr;
    bool m_storedChange = false;
    SurfaceHandle m_screenSurface = 0;
};

}  // namespace zg

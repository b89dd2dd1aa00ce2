// GameObject: the common implementation of every on-screen thing (screens, buttons, cursors,
// characters, puzzle boards and pieces). An object is built from text files, runs a small
// state machine whose states bind a sound, an animation and a script, sits in a tree of parent
// and children, and draws the frames of its current animation.
//
// Concrete types derive from this class and override the virtual members. Inside this class a
// virtual call is a call "through the concrete type"; an explicit GameObject::Member call
// reaches the common implementation (timer callbacks and the animation step do that).
//
// Ownership: Children and the registries hold std::shared_ptr; the parent link does not own.
// Objects must be created with std::make_shared (the factory does): the tree hands out weak
// references to them. Release and TurnOff are explicit: turn an object off before releasing it.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/animation_frame.h"
#include "engine/animation_state.h"
#include "engine/keyed_collection.h"
#include "engine/obj_state.h"
#include "engine/puzzle_piece_memento.h"
#include "engine/variable.h"
#include "platform/picture.h"
#include "render/textures.h"
#include "sound/sound_state.h"

namespace zg {

class GameObject;
class TextReader;
class ScriptState;
class Region;
class BitmapObject;
class DShowObj;
class GameObjectMemento;
struct MessageTable;

// Anything that can receive the messages of the object tree: game objects and the game logic
// layer at the top.
class MessageReceiver {
  public:
    virtual ~MessageReceiver() = default;
    // Carries out `message`. `child` is the object that passed it on (null from outside the
    // tree); `isValid` is cleared in verify mode when the message could not be carried out.
    virtual void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                               bool& isValid) = 0;
};

// The non-owning link from an object to its parent: a game object (held weakly, so a dropped
// parent reads as none) or another receiver such as the game logic layer.
// NOTE: a receiver that is not a game object is held by raw pointer and must outlive the
// objects that point at it (the game logic layer outlives every screen).
class ParentLink {
  public:
    ParentLink() = default;
    ParentLink(std::nullptr_t) {}
    ParentLink(const std::shared_ptr<GameObject>& object);
    template <class T>
    requires std::is_base_of_v<GameObject, T> ParentLink(const std::shared_ptr<T>& object)
        : ParentLink(std::shared_ptr<GameObject>(object)) {}
    // A game object is linked weakly when it is owned by a shared_ptr, else by raw pointer.
    ParentLink(GameObject* object);
    ParentLink(MessageReceiver* receiver) : m_receiver(receiver) {}

    // The parent when it is a live game object, else null.
    std::shared_ptr<GameObject> Object() const;
    // The parent when it is not a game object (or a game object not owned by a shared_ptr).
    MessageReceiver* Receiver() const { return m_receiver; }
    bool IsSet() const { return m_receiver != nullptr || !m_object.expired(); }

  private:
    std::weak_ptr<GameObject> m_object;
    MessageReceiver* m_receiver = nullptr;
};

// An opaque drawing-surface handle given to LoadObject and stored; CPU pictures need no device
// context, so nothing here draws through it.
using SurfaceHandle = uint32_t;

class GameObject : public MessageReceiver, public std::enable_shared_from_this<GameObject> {
  public:
    GameObject();
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // ---- Properties ----
    const std::string& ObjectName() const { return m_strObjectName; }
    void SetObjectName(std::string name) { m_strObjectName = std::move(name); }
    const std::string& ObjectType() const { return m_strObjectType; }
    void SetObjectType(std::string type) { m_strObjectType = std::move(type); }
    const std::string& PictureName() const { return m_strPictureName; }
    void SetPictureName(std::string name) { m_strPictureName = std::move(name); }
    int16_t xpos() const { return m_nXPos; }
    virtual void SetXpos(int16_t xval) { m_nXPos = xval; }
    int16_t ypos() const { return m_nYPos; }
    virtual void SetYpos(int16_t yval) { m_nYPos = yval; }
    int16_t width() const { return m_nWidth; }
    void SetWidth(int16_t widthValue) { m_nWidth = widthValue; }
    int16_t height() const { return m_nHeight; }
    void SetHeight(int16_t heightVal) { m_nHeight = heightVal; }
    bool Visible() const { return m_bVisible; }
    void SetVisible(bool visible) { m_bVisible = visible; }
    bool ObjectOn() const { return m_bObjectOn; }
    void SetObjectOn(bool on) { m_bObjectOn = on; }
    uint32_t TimerID() const { return m_nTimerID; }
    void SetTimerID(uint32_t id) { m_nTimerID = id; }
    int32_t CurrentTextureXCoord() const { return m_nCurrentTextureXCoord; }
    void SetCurrentTextureXCoord(int32_t x) { m_nCurrentTextureXCoord = x; }
    int32_t CurrentTextureYCoord() const { return m_nCurrentTextureYCoord; }
    void SetCurrentTextureYCoord(int32_t y) { m_nCurrentTextureYCoord = y; }
    SurfaceHandle DrawingSurface() const { return m_hDrawingSurface; }
    void SetDrawingSurface(SurfaceHandle surface) { m_hDrawingSurface = surface; }
    int16_t Depth() const { return m_nDepth; }
    bool IsReleased() const { return m_bReleased; }

    const ParentLink& Parent() const { return m_parent; }
    void SetParent(ParentLink parent) { m_parent = std::move(parent); }
    KeyedCollection<std::shared_ptr<GameObject>>& Children() { return m_children; }
    const KeyedCollection<std::shared_ptr<GameObject>>& Children() const { return m_children; }

    // The texture the object draws from and its source image's size.
    const TextureRef& DirectDrawingSurface() const { return m_texture; }
    int16_t TextureWidth() const { return m_nTextureWidth; }
    int16_t TextureHeight() const { return m_nTextureHeight; }
    // The object's picture as CPU pixels (the CPU drawing path, frame copies), decoded again
    // when nobody holds it; null when it has none. Colour-keyed pixels keep their grey.
    std::shared_ptr<const Picture> PictureHandle() const;
    // Which pixels of the object's picture can be hit; null when it has no picture of its own.
    const std::shared_ptr<const OpacityMask>& PictureOpacity() const { return m_ptrOpacity; }

    // The live puzzle-piece record, or null. Setting copies the given values into the object's
    // own record, creating it when there is none.
    const std::shared_ptr<PuzzlePieceMemento>& PuzzlePieceInfo() const { return m_ptrPuzzlePieceInfo; }
    void SetPuzzlePieceInfo(const PuzzlePieceMemento& info);
    // Makes `record` the object's live record itself (a board shares it with its start record).
    void SharePuzzlePieceInfo(std::shared_ptr<PuzzlePieceMemento> record) {
        m_ptrPuzzlePieceInfo = std::move(record);
    }
    // The angle (radians) of the last layer drawn.
    float CurrentAngle() const { return m_sngCurrentAngle; }

    // The current state's name; empty without a current state.
    std::string CurrentState() const;
    // ObjectName without the first "tool", then "cursor", then "object".
    std::string RootObjectName() const;
    // The current state's name without the first "-highlight", then "highlight".
    std::string CurrentRootState() const;

    // ---- Lookups (ignoring case; null when absent) ----
    ObjState* QueryObjState(const std::string& state);
    std::shared_ptr<SoundState> QuerySoundState(const std::string& state);
    AnimationState* QueryAnimationState(const std::string& state);
    AnimationFrame* QueryFrameState(const std::string& state);
    void AddAnimationState(std::shared_ptr<AnimationState> animationState, const std::string& key);

    // ---- Loading ----
    // Builds the object from its data file (a full game path), then applies `preferences` and
    // loads the children file `childrenFile` (a path below AppPath, or "nothing"). `width` and
    // `height` receive the size the object works out.
    virtual void LoadObject(const std::string& objType, const std::string& objName,
                            const std::string& dataFileName, int16_t depth, ParentLink parent, int16_t& width,
                            int16_t& height, const std::string& childrenFile, const std::string& preferences,
                            SurfaceHandle drawingSurface);
    // Resolves the object tokens of a path written in one of the object's files.
    std::string LoadCurrentDirectory(const std::string& fileName) const;
    // Reads a children file (path below AppPath, or "nothing") and adds the children.
    virtual void LoadChildrenObjects(const std::string& fileName, SurfaceHandle surface);
    // Applies a preferences line ("state_x xpos_10 visible_off ...") to `target`. `where`
    // names the line in data-error reports.
    void ApplyPreferences(GameObject& target, const std::string& line, const std::string& where);

    // The folder of the data file below AppPath, ending in a backslash.
    const std::string& ObjectDirectory() const { return m_strObjectDirectory; }
    // Resolved paths of the data file's four files (below AppPath), or "nothing". The sound
    // file's reader uses its path; the content checks name them in their findings.
    const std::string& StateFile() const { return m_strStateFile; }
    const std::string& AnimationFile() const { return m_strAnimationFile; }
    const std::string& SoundFile() const { return m_strSoundFile; }
    const std::string& ScriptFile() const { return m_strScriptFile; }

    // ---- Lifecycle ----
    virtual void TurnOn();
    virtual void TurnOff();
    // Frees the object and its subtree, unless it is a global object and `finalRelease` is
    // false. The animation timer is not touched.
    virtual void Release(bool finalRelease);
    // Appends a child (unless one of that name exists) and turns it on when this object is on.
    virtual void AddChildObject(std::shared_ptr<GameObject> newObject);
    // As AddChildObject, but placed before the child named `siblingName` (at the end when there
    // is none), so that it is drawn under that sibling.
    void AddChildObjectBefore(std::shared_ptr<GameObject> newObject, const std::string& siblingName);
    // Turns the first child of that name off and removes it; it is not released.
    virtual void RemoveChild(const std::string& name);

    // ---- States and animation ----
    // Enters the named state (starting its sound and animation when on); returns "nothing".
    virtual std::string ProcessState(const std::string& state);
    // Remembers the current state (when nothing is remembered yet) and plays `name`.
    void RunState(const std::string& name);
    void StartSound(const std::string& name);
    void StartAnimation(const std::string& name);
    void StopAnimationTimer();
    // One animation step: show the next frames, move and size the object, end the state.
    virtual void UpdateAnimationState();
    // The state ended: go back to the remembered one.
    void ReturnFromState();
    void SetCurrentFrames(const std::vector<std::string>& names);
    const std::vector<std::shared_ptr<AnimationFrame>>& CurrentFrames() const { return m_ptrCurrentFrames; }
    const std::string& CurrentAnimationState() const { return m_strCurrAnimationState; }
    const std::vector<std::string>& StateStack() const { return m_ptrStateStack; }
    std::vector<std::string>& StateStack() { return m_ptrStateStack; }
    const std::string& PlayingSound() const { return m_strPlayingSound; }
    const std::string& PrevSoundState() const { return m_strPrevSoundState; }
    // "default" gives "better1", "better" + n gives "better" + (n + 1), anything else itself.
    static std::string IncrementState(const std::string& name);

    // ---- Scripts ----
    // Runs the named script of this object with a fresh variable "action" = `action`, against
    // this object. "nothing", or a name the object does not have, runs nothing.
    void RunScript(const std::string& name, const std::string& action);
    // Carries out one script command ("mtp", "change", "runsound", "runstate", "showtype...",
    // "select..."/"choose...", any letter case). Word 1 has its tokens substituted first. In
    // verify mode the command is only checked: findings go to the event log and clear isValid.
    virtual void Interpret(const std::string& statement, bool verifyMode, bool& isValid);
    // Word 1 of a script command with "<objectname>", "<currentregion>", "<incrementstate>"
    // and the other tokens replaced (first occurrence each).
    std::string SubstituteTokens(const std::string& word) const;

    // ---- Messages ----
    // The message table: word 0 of the "_"-separated message picks the first row that applies
    // (see game_object_messages.cpp). What no row handles climbs to the parent. Handlers may
    // add, remove or release children while a message walks them.
    void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                       bool& isValid) override;
    // Passes a message to the parent; without one it is dropped.
    virtual void NotifyParent(const std::string& message, bool verifyMode, bool& isValid);
    // Sends `message` to every child whose type equals `className` (ignoring case), with this
    // object as the sender, not verifying.
    virtual void NotifyChild(const std::string& message, const std::string& className);
    // The content check over this object and its subtree: every state, its sound, animation and
    // script, and the "-owww" companions of a patient. Findings go to the event log; returns
    // false when there was any. The game itself never calls it.
    virtual bool Verify();

    // ---- Pointer events ----
    // A pointer event at (x, y) in the parent's coordinates: runs the current state's script
    // with the action text (region name + `action` when the pointer is on the object, `action`
    // + "not" otherwise; `action` itself for (-1, -1)), then, when visible, passes the event
    // to the visible children in this object's coordinates.
    virtual void UpdateGameObject(int x, int y, const std::string& action);
    // Whether a press at (x, y), in the parent's coordinates, is this object's alone: it acts
    // on it and is drawn over its earlier siblings there (a board's open menu, a piece under
    // the pointer). The earlier siblings are then told the press was not on them. Ordinary
    // objects claim nothing.
    virtual bool ClaimsPress(int x, int y) {
        (void)x;
        (void)y;
        return false;
    }
    // The rectangle test: something to hit, inside the bounding box and strictly inside a
    // current frame. Transparent pixels count as hits here. y = -1 tests x only.
    virtual bool AreWeOnTheObject(int x, int y);
    // The action text the object would produce at (x, y), or "nothing" when the pointer is not
    // on it (the common rectangle test decides, whatever a concrete type overrides).
    virtual std::string PeekCurrentState(int x, int y, const std::string& action);
    // The pixels of the named frame (ignoring case), or null when there is no such frame.
    virtual std::unique_ptr<BitmapObject> GetFrameAsObject(const std::string& framename);
    // The name of the region under (x, y) in the parent's coordinates: the last current frame
    // with an opaque pixel there picks the region list, and the last region containing the
    // point (edges included) wins. Updates CurrentRegion; empty when there is none.
    std::string LookupRegion(int x, int y);

    // ---- Drawing ----
    // The sprite path: own frames (directive 1 or 2), puzzle-piece layers (1 or 2), then the
    // visible children at the accumulated offsets (1 or 3); other directives act as 1.
    // `surface` is passed through and not used here.
    virtual void RefreshDirectX(Texture* surface, int16_t offsetX, int16_t offsetY, int16_t drawDirective);
    // The CPU path: copies the current frames' rectangles from the object's picture into
    // `surface` (colour-keyed pixels left out), then draws the visible children with this
    // object's own position as their offsets.
    virtual void Refresh(Picture& surface, int16_t offsetX, int16_t offsetY);

    // ---- Mementos (game_object_memento.cpp) ----
    // Fills an empty memento from this object and its subtree: the state the object will
    // finally return to (the oldest remembered one, else the current one), position,
    // visibility and name; one child memento per live child, keyed by the child's name.
    virtual void CreateMemento(GameObjectMemento& memento);
    // Applies a memento: enters its state (the common implementation's ProcessState), takes
    // its name, position and visibility, and hands each child memento to every child of that
    // name. A child memento that no child matches goes to the global object of that name,
    // which is then appended to Children (not turned on); with no such object it is skipped.
    virtual void LoadMemento(const GameObjectMemento& memento);
    // Reads a record's "begin" line from a saved file and returns the next one, the object's
    // name (empty past the end of the file).
    static std::string GetObjHeader(TextReader& savedFile);

    // Collections, for the readers and message handlers built on this class.
    KeyedCollection<std::shared_ptr<ObjState>>& ObjStates() { return m_ptrObjStates; }
    KeyedCollection<std::shared_ptr<AnimationState>>& AnimationStates() { return m_ptrAnimationStates; }
    KeyedCollection<std::shared_ptr<SoundState>>& SoundStates() { return m_ptrSoundStates; }
    KeyedCollection<std::shared_ptr<ScriptState>>& ScriptStates() { return m_ptrScriptStates; }
    KeyedCollection<std::shared_ptr<AnimationFrame>>& Frames() { return m_ptrFrames; }
    KeyedCollection<std::vector<std::shared_ptr<Region>>>& FrameRegions() { return m_ptrFrameRegions; }
    std::vector<variable>& EnqueuedStates() { return m_ptrEnqueuedStates; }
    std::shared_ptr<DShowObj>& MediaPlayer() { return m_ptrMediaPlayer; }
    const std::string& CurrentRegion() const { return m_strCurrentRegion; }
    void SetCurrentRegion(std::string region) { m_strCurrentRegion = std::move(region); }

  protected:
    // File readers of LoadObject (game paths below AppPath).
    void LoadStateFile(const std::string& path);
    void LoadAnimationFile(const std::string& path);
    void LoadFramesFile(const std::string& path);
    void LoadScriptList(const std::string& path);
    void LoadSoundFile(const std::string& path);
    // The content checks behind verify mode; each finding is written to the event log.
    // `request` is the message or command that asked, named in the findings.
    bool VerifyState(const std::string& state, const std::string& request);
    bool VerifySoundState(const std::string& sound, const std::string& request);
    bool VerifyScript(const std::string& name, const std::string& request);
    bool VerifyPatientCompanions();
    void VerifyWarning(const std::string& finding) const;
    // Where this object's own position is measured from on the screen: its ancestors' positions
    // added up (a broken chain stops after 256 links). `depth` tells how many there were.
    void AncestorsOrigin(int& x, int& y, int& depth) const;
    // True while `child` is still in Children and not released (walks over a snapshot).
    bool StillChild(const std::shared_ptr<GameObject>& child) const;
    void LoadPicture(const std::string& pictureName);
    void ReadAnimationRecords(TextReader& reader, const std::string& file);
    // The children in order, for walks that callees may change; released ones left out.
    std::vector<std::shared_ptr<GameObject>> LiveChildren() const;
    void DrawOwnFrames(int16_t offsetX, int16_t offsetY);
    void DrawLayers(int16_t offsetX, int16_t offsetY);

    std::string m_strObjectName;
    std::string m_strObjectType;
    int16_t m_nXPos = 0;
    int16_t m_nYPos = 0;
    int16_t m_nWidth = 0;
    int16_t m_nHeight = 0;
    bool m_bVisible = true;
    bool m_bObjectOn = false;
    ParentLink m_parent;
    KeyedCollection<std::shared_ptr<GameObject>> m_children;

    std::shared_ptr<ObjState> m_ptrCurrObjState;
    KeyedCollection<std::shared_ptr<ObjState>> m_ptrObjStates;
    KeyedCollection<std::shared_ptr<AnimationState>> m_ptrAnimationStates;
    KeyedCollection<std::shared_ptr<SoundState>> m_ptrSoundStates;
    KeyedCollection<std::shared_ptr<ScriptState>> m_ptrScriptStates;
    KeyedCollection<std::shared_ptr<AnimationFrame>> m_ptrFrames;
    KeyedCollection<std::vector<std::shared_ptr<Region>>> m_ptrFrameRegions;
    std::vector<std::shared_ptr<AnimationFrame>> m_ptrCurrentFrames;
    std::string m_strCurrAnimationState;
    std::vector<std::string> m_ptrStateStack;
    std::vector<variable> m_ptrEnqueuedStates;
    std::string m_strPrevSoundState = "nothing";
    std::string m_strPlayingSound;
    std::string m_strCurrentRegion;
    std::string m_strObjectDirectory;
    std::string m_strStateFile = "nothing";
    std::string m_strAnimationFile = "nothing";
    std::string m_strSoundFile = "nothing";
    std::string m_strScriptFile = "nothing";
    int16_t m_nDepth = 0;
    uint32_t m_nTimerID = 0;
    int32_t m_nCurrentTextureXCoord = 0;
    int32_t m_nCurrentTextureYCoord = 0;
    std::string m_strPictureName;
    TextureRef m_texture;
    int16_t m_nTextureWidth = 0;
    int16_t m_nTextureHeight = 0;
    SurfaceHandle m_hDrawingSurface = 0;
    // The resolved file of the object's own picture (empty without one) and its opacity mask.
    std::string m_strPictureFile;
    std::shared_ptr<const OpacityMask> m_ptrOpacity;
    std::shared_ptr<PuzzlePieceMemento> m_ptrPuzzlePieceInfo;
    std::shared_ptr<DShowObj> m_ptrMediaPlayer;
    float m_sngCurrentAngle = kUprightAngle;
    bool m_bReleased = false;

    friend struct MessageTable;
};

// The animation timer callback shared by every object: while the game is active, one
// animation step (the common implementation's) of each object registered under `timerId`.
void AnimationTimerProc(uint32_t timerId);

// Resolves the header tokens of header lines 7 and 8 against `headerFolder` (the header file's
// folder below AppPath, ending in a backslash).
std::string ResolveHeaderTokens(const std::string& line, const std::string& headerFolder);
// The folder of a full game path below AppPath, ending in a backslash.
std::string GetObjectDirectory(const std::string& path);
// A folder's parent: everything up to and including its second-to-last backslash.
std::string ParentDirectory(const std::string& folder);

}  // namespace zg

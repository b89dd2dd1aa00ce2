// PuzzleObject: a puzzle board. A grid of 48-pixel cells holding pieces read from a puzzle file,
// and the simulation that flies the comets ("matter1" pieces) across it tick by tick.
//
// Three kinds, told apart at load: a hidden board (object type contains "hidden") is the
// invisible twin that runs ahead when turned on and publishes the reference paths; a classic
// board (preferences contain "classic") wins when every comet reaches a goal; an ordinary
// board records each comet's path and wins when the paths match the reference ones.
//
// Ownership: the board owns its pieces (not children: they live in Pieces()), their start
// records (often the pieces' live records themselves), its effects and its paths. Pieces get
// the board as their parent.
//
// Re-entrancy: a tick sends "stoppuzzle" and "resetpuzzle" to its own board and carries on
// with the pieces it has not yet visited; it walks a snapshot of the piece list.
//
// Files: puzzle_object.cpp (load, turn on/off, grid), puzzle_file.cpp (puzzle files, the piece
// factory), puzzle_simulation.cpp (the tick), puzzle_messages.cpp (run messages, the update
// timer), board_drawing.cpp (RefreshDirectX), board_creatures.cpp (gravity rings and link
// creatures), board_actions.cpp (the child's pointer actions and menu choices).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "effects/effects.h"
#include "engine/object_types.h"
#include "engine/region.h"
#include "engine/timeline.h"
#include "engine/variable.h"
#include "platform/draw_device.h"
#include "platform/files.h"

namespace zg {

using PathList = std::vector<Timeline>;

// The reference paths the hidden board published (shared with it: its later run-ahead ticks
// still add to them). Empty until a hidden board has run ahead.
const PathList& ReferencePaths();
void PublishReferencePaths(std::shared_ptr<PathList> paths);
void ResetReferencePaths();

// The update timer callback shared by every board: one tick of each board in RunningPuzzles
// whose update timer is `timerId`.
void PuzzleTimerProc(uint32_t timerId);

class PuzzleObject : public ConcreteGameObject {
  public:
    static constexpr int16_t kCellSize = 48;
    static constexpr int16_t kDefaultOriginX = 134;
    static constexpr int16_t kDefaultOriginY = 85;
    static constexpr uint32_t kUpdateIntervalMs = 100;
    // The hidden board's run-ahead and the run's tick limit.
    static constexpr int kRunAheadTicks = 300;
    static constexpr int kTickLimit = 600;

    PuzzleObject() = default;
    ~PuzzleObject() override;

    // ---- Life cycle (puzzle_object.cpp) ----
    // The common loading, then the board's flags, its puzzle file (data file line 6), the cell
    // regions, the reward question and the critter.
    void LoadObject(const std::string& objType, const std::string& objName, const std::string& dataFileName,
                    int16_t depth, ParentLink parent, int16_t& width, int16_t& height,
                    const std::string& childrenFile, const std::string& preferences,
                    SurfaceHandle drawingSurface) override;
    void TurnOn() override;
    void TurnOff() override;
    // Always a non-final release of the pieces and the common part, whatever the argument.
    void Release(bool finalRelease) override;

    // ---- Messages (puzzle_messages.cpp) ----
    // The run messages; anything else goes to the common part unless a run is in progress.
    void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                       bool& isValid) override;

    // Every message that climbs out of the board (its own, and what its children and its pieces'
    // menus pass up) is shown to the runner's observer, then goes to the parent.
    void NotifyParent(const std::string& message, bool verifyMode, bool& isValid) override;

    // ---- The child's actions (board_actions.cpp) ----
    // Pointer events from the screen: hover, pick a piece (opening its pie menu), follow the
    // pointer in move mode, drop into a cell. Nothing while a run is in progress.
    void UpdateGameObject(int x, int y, const std::string& action) override;
    // A press is the board's alone where it acts on it: anywhere while a piece follows the
    // pointer, on an item of the open menu, or on a piece to pick. Reward cards and critters
    // lie under the board.
    bool ClaimsPress(int x, int y) override;
    // What a figure following the pointer at (x, y) (board coordinates) must leave in sight, in
    // board coordinates: the piece under the pointer and the items of the open menu.
    std::vector<DrawDevice::ClipRect> PointerKeepOut(int x, int y) const;
    // Puts the selected piece down on the hover cell, or back where it was picked up when
    // another piece stands there.
    void SnapToCell();
    // The first cell without a piece becomes the pick-up position; false when every cell
    // holds one (the pick-up position stays).
    bool FreeCell();
    // "createtype": a new piece of the keyword at the first free cell, following the pointer.
    void CreateTypePiece(const std::string& keyword);
    // "screensaver": records the run for the screen saver.
    void StartScreenCapture();
    // "startagain": the board as it was loaded: the puzzle file's pieces where it put them,
    // the launch direction the board started with, only the creatures its script switches on,
    // no trails or cow storm. The saved game (finished puzzles, grown menus) is left alone.
    void StartAgain();
    // Whether a piece other than the selected one stands on the cell (a drop there goes back).
    bool CellTaken(const Region& cell) const;
    // After a run that was not won (the comet left the board, was stopped, or reached the goal
    // on another path) the hidden board's reference path stays drawn, as a red dotted line,
    // until the next run starts.
    bool ShowsReferencePath() const { return m_bShowReferencePath; }

    // ---- Drawing (board_drawing.cpp) ----
    void RefreshDirectX(Texture* surface, int16_t offsetX, int16_t offsetY, int16_t drawDirective) override;

    // ---- Grid ----
    // Top-left corner of a cell; the grid starts one cell right of the origin.
    int16_t GridToX(int column) const;
    int16_t GridToY(int row) const;
    // The cell under a pixel position, rounded half to even.
    int16_t XToGrid(int x) const;
    int16_t YToGrid(int y) const;

    // ---- Pieces (puzzle_file.cpp) ----
    // Makes and loads the piece of a type keyword (ignoring case); null for an unknown one.
    // The piece is not added to Pieces(), given a record or turned on.
    std::shared_ptr<GameObject> CreatePiece(const std::string& keyword);
    // A fresh start record for a piece made during play; it becomes the piece's live record.
    void CreateStartRecord(const std::shared_ptr<GameObject>& piece);

    // ---- The simulation (puzzle_simulation.cpp) ----
    // One tick.
    void UpdateGameData();
    void Deflect(GameObject& comet, GameObject& piece, float angle);
    void RecordPath(const GameObject& comet);
    bool IsRunOver(const std::string& name, bool mark);
    void EvaluateRun();
    void ShowReward(int16_t x, int16_t y);
    void Shake();
    void PlayPieceSound(const std::string& soundName);
    void SpawnEffect(const GameObject& piece, const std::string& effectName);
    void ComputeCollisions();
    void OnShapeContact(GameObject& comet, GameObject& piece);

    // ---- Gravity rings and link creatures (board_creatures.cpp) ----
    // Creatures are ordinary pieces grown from others: rings around planets ("Gravitas") and
    // stars ("Stapey"), lines across wormholes ("GlobbyGloba"), links between pairs, cross links
    // over "Sacky" links ("Sagey") and chords where two rings cross ("Tinkintas"). Each gets a
    // record of its own; m_strTag names the piece(s) it was made from. The Make functions
    // return the new piece (null when none is made) without turning it on or adding it.
    enum class LinkMode { Build, Update };
    // A "Gravitas" ring of the piece's mass around it; null when the piece already has one.
    std::shared_ptr<GameObject> MakeGravityRing(const GameObject& piece);
    // A "Stapey" ring of the star's mass around it; null when the star already has one.
    std::shared_ptr<GameObject> MakeStarRing(const GameObject& star);
    // A "GlobbyGloba" line across the wormhole; null when the wormhole already has one.
    std::shared_ptr<GameObject> MakeWormholeCreature(const GameObject& wormhole);
    // A `kind` link ("Sacky", "StarryStoppy", "ZiggyZaggy") halfway between a and b, centre to centre.
    std::shared_ptr<GameObject> MakeMidLink(const std::string& kind, const GameObject& a,
                                            const GameObject& b);
    // A "Tikitaki" link from a's centre to b's, strewn with music notes.
    std::shared_ptr<GameObject> MakeMusicLink(const GameObject& a, const GameObject& b);
    // A "Middleway" on the perpendicular bisector of a and b, tagged with both names.
    std::shared_ptr<GameObject> MakeBisector(const GameObject& a, const GameObject& b);
    // A "Sagey" across the middle of a "Sacky" link's line, tagged with the link's name.
    std::shared_ptr<GameObject> MakeCrossLink(const GameObject& sacky);
    // Links each piece of a pair kind to its nearest partner, each pair once: new creatures
    // (Build), or re-laying the kind's last creature on every pair in turn (Update).
    void LinkPairs(const std::string& kind, LinkMode mode);
    // Lays a "Tinkintas" on the common chord of every two crossing rings; drops the others.
    void UpdateCrossings();
    // Turns off and removes every piece of an object type that the board grew (pieces its
    // puzzle file placed stay); rings take their chords along, and "Sacky" links their cross
    // links.
    void RemoveKind(const std::string& type);
    // Switches a creature kind (ignoring case) on, building its creatures, or off, removing them.
    void SwitchCreature(const std::string& kind, bool on);
    // Whether a creature kind (ignoring case) is switched on; false for any other word.
    bool CreatureOn(const std::string& kind) const;
    // "addgravitas": the piece takes `mass` and a gravity ring of that radius (one ring at most).
    void AddGravitas(GameObject& selected, int mass);
    // "removegravitas": removes the piece's gravity ring and the chords it made.
    void RemoveGravitas(GameObject& selected);
    // Moves and re-links the creatures after `dropped` was put down on a cell.
    void AfterDrop(GameObject& dropped);

    // ---- Read access (the headless runner, tests) ----
    const std::vector<std::shared_ptr<GameObject>>& Pieces() const { return m_ptrPieces; }
    const std::vector<std::shared_ptr<PuzzlePieceMemento>>& StartRecords() const { return m_ptrStartRecords; }
    const std::vector<std::shared_ptr<Region>>& CellRegions() const { return m_ptrCellRegions; }
    const PathList& RecordedPaths() const { return *m_ptrPaths; }
    uint32_t PuzzleUpdateTimerID() const { return m_nPuzzleUpdateTimerID; }
    bool IsHidden() const { return m_bIsHidden; }
    bool IsClassic() const { return m_bClassic; }
    bool UsesPlayPieces() const { return m_bPlayPieces; }
    bool IsTutorialTwo() const { return m_bTutorialTwo; }
    const std::string& PiecesFolder() const { return m_strPiecesFolder; }
    int16_t TickCount() const { return m_nTickCount; }
    int16_t Rows() const { return m_nRows; }
    int16_t Columns() const { return m_nColumns; }
    int16_t OriginX() const { return m_nOriginX; }
    int16_t OriginY() const { return m_nOriginY; }
    bool Running() const { return m_bRunning; }
    bool PreRun() const { return m_bPreRun; }
    bool Shaking() const { return m_bShaking; }
    int16_t MatterCount() const { return m_nMatterCount; }
    int16_t FinishedCount() const { return m_nFinishedCount; }
    int16_t GoalCount() const { return m_nGoalCount; }
    const std::string& LastHitName() const { return m_strLastHitName; }
    uint32_t GridColour() const { return m_nGridColour; }
    const std::vector<ScreenVertex>& GridVertices() const { return m_gridVertices; }
    const std::shared_ptr<GameObject>& RewardQuestion() const { return m_ptrRewardQuestion; }
    const std::shared_ptr<GameObject>& Critter() const { return m_ptrCritter; }
    size_t TransientEffectCount() const { return m_transientEffects.size(); }

    const std::shared_ptr<GameObject>& SelectedPiece() const { return m_ptrSelectedPiece; }
    const std::shared_ptr<Region>& HoverCell() const { return m_ptrHoverCell; }
    bool Dragging() const { return m_bDragging; }
    bool MoveMode() const { return m_bMoveMode; }
    bool JustCreated() const { return m_bJustCreated; }
    int16_t PickupX() const { return m_nPickupX; }
    int16_t PickupY() const { return m_nPickupY; }
    bool Flipped() const { return m_bFlipped; }
    bool PlanetSparkles() const { return m_bPlanetSparkles; }
    bool WormholeSparkles() const { return m_bWormholeSparkles; }
    bool StarSparkles() const { return m_bStarSparkles; }
    bool GoalSparkles() const { return m_bGoalSparkles; }
    size_t GlowTrailCount() const { return m_glowTrails.size(); }

    // Settings the menu choices change.
    int16_t LaunchVelocityX() const { return m_nLaunchVelocityX; }
    int16_t LaunchVelocityY() const { return m_nLaunchVelocityY; }
    void SetLaunchVelocity(int16_t vx, int16_t vy) {
        m_nLaunchVelocityX = vx;
        m_nLaunchVelocityY = vy;
    }
    bool CounterClockwise() const { return m_bCounterClockwise; }
    void SetCounterClockwise(bool on) { m_bCounterClockwise = on; }
    bool CowStorm() const { return m_bCowStorm; }
    void SetCowStorm(bool on) { m_bCowStorm = on; }

  protected:
    // Reads a puzzle file (a full game path); a missing file leaves the board without pieces.
    void LoadPuzzleFile(const std::string& path);
    // Reads the puzzle text from `reader`; `path` names it in reports.
    void ReadPuzzle(TextReader& reader, const std::string& path);
    // One piece record, the keyword already read. False when the record was skipped.
    bool LoadPieceRecord(TextReader& reader, const std::string& keyword, const std::string& path);
    void BuildCellRegions();
    void LoadRewardQuestion();
    // Runs the board's own script ("<name>script"), as turning on does: a puzzle's script can
    // switch creature kinds on or give planets rings ("selecteditem_..." and "chooseitem_..."
    // lines), so that a hidden board runs ahead with them and a player's board starts with them.
    void RunBoardScript();
    // Hidden board: up to 300 ticks at once, then the paths are published.
    void RunAhead();
    // Reads the puzzle file again after TurnOff let the pieces go.
    void ReloadPieces();
    void BuildGridVertices();
    void MakeBackgroundEffects();

    // Run messages (puzzle_messages.cpp).
    void StartPuzzle();
    void StopPuzzle();
    void ResetPuzzle();
    void StartUpdateTimer();
    void StopUpdateTimer();
    // Counts the comets and clears the finished and goal lists.
    void ClearRunLists();

    // The tick's parts (puzzle_simulation.cpp).
    void TickBody();
    // False when the tick must end at once.
    bool PointContacts();
    // False when the tick ends here.
    bool PointContact(GameObject& comet, GameObject& piece, bool& contact);

    // The child's actions (board_actions.cpp).
    // One pass of a pointer event; true when it must be handled again from the start (a click
    // beside an open menu closes it and may pick another piece).
    bool PointerPass(int x, int y, const std::string& action);
    // The messages a board answers besides the run messages and the menu choices; false for
    // any other message. IsBoardMessage only tells whether it is one (content checks).
    bool HandleBoardMessage(const std::string& message);
    static bool IsBoardMessage(const std::string& message);
    // A "selecteditem" menu choice.
    void HandleMenuChoice(const std::string& message);
    // Replaces every piece whose type contains `from` by a new `to` piece at its place.
    void ReplacePieces(const std::string& from, const std::string& to, bool movable);
    // The star/planet exchanges: `source` pieces (by original type) become `target` pieces.
    void ExchangeByOriginalType(const std::string& source, const std::string& target, bool on);
    // A new piece of `keyword` at (x, y) with a start record, turned on; null for an unknown one.
    std::shared_ptr<GameObject> NewPieceAt(const std::string& keyword, int16_t x, int16_t y, bool movable);

    // Sends a message to the parent (after telling the runner's observer).
    void SendParent(const std::string& message);
    // Sends a message to this board itself, through the concrete type.
    void SendSelf(const std::string& message);
    // Sends the common part (the board's own children) a message.
    void SendInner(const std::string& message);
    // A script line run on the common part ("runsound highlight2").
    void InterpretInner(const std::string& line);
    // Is the piece still on the board (a tick walks a snapshot)?
    bool OnBoard(const GameObject* piece) const;

    // Drawing parts (board_drawing.cpp).
    void DrawBackgroundAndGrid(DrawDevice& device, int16_t b, int16_t c);
    void DrawHoverCell(DrawDevice& device);
    // A white cross over the hover cell when another piece stands there.
    void DrawTakenCross(DrawDevice& device);
    void DrawReferencePath(DrawDevice& device);
    // Fills m_referenceDots from the reference paths.
    void BuildReferenceDots();
    void DrawTransientEffects();
    // Tells the GO button the launch direction (up, down, left or right; nothing otherwise).
    void AnnounceLaunchDirection();
    // The board's frame on the screen: the rectangle of its cells.
    DrawDevice::ClipRect FrameRect() const;
    void ShakeOffset(int16_t& b, int16_t& c);

    // Creature parts (board_creatures.cpp).
    // A ring of `type` around `source`, of its mass and tagged with its name; null when the
    // source already has one.
    std::shared_ptr<GameObject> MakeRing(const std::string& type, const GameObject& source);
    // A creature of `keyword` at (x, y) with a fresh record of its own; null for no piece.
    std::shared_ptr<GameObject> NewCreature(const std::string& keyword, int16_t x, int16_t y);
    // Turns a new creature on, shows it and appends it.
    void AddCreature(const std::shared_ptr<GameObject>& creature, bool visible);
    // Turns off and removes the piece at `index`, with the start record it may hold.
    void RemovePieceAt(size_t index);
    // The first (or last) piece of an object type whose record's tag equals `tag`.
    std::shared_ptr<GameObject> TaggedPiece(const std::string& type, const std::string& tag) const;
    // The "Tinkintas" made from the rings named `ring1` and `ring2`, first or last of them.
    std::shared_ptr<GameObject> ChordOf(const std::string& ring1, const std::string& ring2, bool last) const;
    // Lays (or moves) the chord of two crossing rings.
    void LayChord(const GameObject& ring1, const GameObject& ring2, gPoint p1, gPoint p2);
    // Removes the chords whose two rings are no longer both on the board.
    void RemoveOrphanChords();
    // Re-lays a bisector creature's line, position and tag for the pair (a, b).
    void PlaceBisector(GameObject& creature, const GameObject& a, const GameObject& b);
    // Every creature kind switched off (its creatures are not touched).
    void ClearCreatureSwitches();
    // The switch member of a creature kind (ignoring case), or null.
    static bool PuzzleObject::*CreatureSwitch(const std::string& kind);

    // Geometry (16-bit, screen pixels).
    int16_t m_nCellWidth = kCellSize;
    int16_t m_nCellHeight = kCellSize;
    int16_t m_nOriginX = kDefaultOriginX;
    int16_t m_nOriginY = kDefaultOriginY;
    int16_t m_nRows = 0;
    int16_t m_nColumns = 0;

    // Flags set at load.
    bool m_bIsHidden = false;
    bool m_bClassic = false;
    bool m_bPlayPieces = false;
    bool m_bTutorialTwo = false;
    std::string m_strPiecesFolder = "puzzlepieces\\";
    // The puzzle file read at load (a full game path; empty without one), and whether TurnOff
    // has released the pieces since.
    std::string m_strPuzzleFile;
    bool m_bPiecesReleased = false;

    std::vector<std::shared_ptr<GameObject>> m_ptrPieces;
    std::vector<std::shared_ptr<PuzzlePieceMemento>> m_ptrStartRecords;
    std::vector<std::shared_ptr<Region>> m_ptrCellRegions;
    // Per-keyword piece counters of the factory ("wormhole" and "specialforce" share one).
    std::map<std::string, int16_t> m_pieceCounters;

    std::shared_ptr<Region> m_ptrHoverCell;
    std::shared_ptr<GameObject> m_ptrSelectedPiece;
    std::shared_ptr<GameObject> m_ptrPieMenu;
    std::shared_ptr<GameObject> m_ptrRewardQuestion;
    std::shared_ptr<GameObject> m_ptrCritter;
    std::shared_ptr<GameObject> m_ptrBorder;
    TextureRef m_ptrBackground;

    // Run bookkeeping.
    std::shared_ptr<PathList> m_ptrPaths = std::make_shared<PathList>();
    std::vector<variable> m_ptrFinishedNames;
    std::vector<variable> m_ptrGoalNames;
    int16_t m_nMatterCount = 0;
    int16_t m_nFinishedCount = 0;
    int16_t m_nGoalCount = 0;
    int16_t m_nTickCount = 0;
    std::string m_strLastHitName;
    int16_t m_nLaunchVelocityX = 0;
    int16_t m_nLaunchVelocityY = 10;
    // The launch velocity once the board was turned on (its script run): "startagain" returns to it.
    int16_t m_nLoadedLaunchX = 0;
    int16_t m_nLoadedLaunchY = 10;
    bool m_bRunning = false;
    bool m_bPreRun = false;
    bool m_bCounterClockwise = false;
    bool m_bShaking = false;
    int16_t m_nShakeFrames = 0;

    // The pieces as the shape-contact pass sees them. The pass runs once for every piece of
    // every tick; shape kinds and comet marks do not change within a tick, so they are read
    // once per tick (positions and radii are read live from the shapes).
    struct CollisionEntry {
        const GameObject* piece = nullptr;
        const Shape* shape = nullptr;      // null: the piece has no record
        ShapeKind kind = ShapeKind::None;  // None also without a record
        bool comet = false;
    };
    std::vector<CollisionEntry> m_collisionEntries;
    // Indices of the entries with a loaded shape, in list order.
    std::vector<size_t> m_collidable;
    bool m_bInTick = false;
    bool m_bCollisionEntriesFresh = false;
    // Whether the entries still stand for the piece list, one for one.
    bool CollisionEntriesMatch() const;
    void BuildCollisionEntries();
    uint32_t m_nPuzzleUpdateTimerID = 0;
    // Counted by "startpuzzle" and "resetpuzzle"; many of both bring a persistence quote.
    int16_t m_nStartCount = 0;
    int16_t m_nResetCount = 0;

    // Pointer state (the player's actions).
    bool m_bDragging = false;
    bool m_bMoveMode = false;
    bool m_bJustCreated = false;
    bool m_bMenuAction = false;
    // Inside the board's pointer handling, and a "startagain" chosen there, carried out at its end.
    bool m_bInPointerEvent = false;
    bool m_bStartAgainPending = false;
    int16_t m_nPickupX = 0;
    int16_t m_nPickupY = 0;
    // A screen capture for the screen saver is running.
    bool m_bCapturing = false;
    bool m_bCowStorm = false;
    // "flippuzzle" mirrors the fixed obstacles top to bottom; flipping again restores them.
    bool m_bFlipped = false;
    bool m_bPlanetSparkles = false;
    bool m_bWormholeSparkles = false;
    bool m_bStarSparkles = false;
    bool m_bGoalSparkles = false;
    // The creature kinds the child switched on.
    bool m_bTikitakiOn = false;
    bool m_bTinkintasOn = false;
    bool m_bGlobbyGlobaOn = false;
    bool m_bZiggyZaggyOn = false;
    bool m_bStarryStoppyOn = false;
    bool m_bStapeyOn = false;
    bool m_bSageyOn = false;
    bool m_bSackyOn = false;
    bool m_bMiddlewayOn = false;

    // Display state.
    uint32_t m_nGridColour = 0x7FFFFFFF;
    std::vector<ScreenVertex> m_gridVertices;
    std::vector<std::unique_ptr<colGlowTrail>> m_glowTrails;
    std::vector<std::unique_ptr<Effect>> m_transientEffects;
    bool m_bEffectsOn = false;
    bool m_bShowReferencePath = false;
    // The dots of the reference path: small quads joined into one strip by repeated corners.
    std::vector<ScreenVertex> m_referenceDots;
    std::unique_ptr<colBackgroundStars> m_backgroundStars;
    std::unique_ptr<colBackgroundGlows> m_backgroundGlows;
    std::unique_ptr<colBackgroundCows> m_backgroundCows;
};

}  // namespace zg

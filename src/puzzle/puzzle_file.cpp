// PuzzleObject: reading puzzle files, the piece factory and the pieces' start records.
#include "puzzle/puzzle_file.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/data_file.h"
#include "engine/globals.h"
#include "engine/strings.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "puzzle/pieces.h"
#include "puzzle/puzzle_object.h"

namespace zg {

namespace {

constexpr const char* kGlobalReferences = "\\Info\\GlobalReferences\\";
constexpr const char* kFolderToken = "{F}";

// The question box is an interface type: the factory makes whatever class the program
// registered for it (a plain object when none was).
std::shared_ptr<GameObject> MakeQuestionBox() {
    return CreateGameObject("questionobject");
}

// "wormhole" and "specialforce" share one counter; "goal" has none (every goal is "goal").
const PieceKind kPieceKinds[] = {
    {"planet", "planet", "planet", "planet", "{F}planetdata.txt", "{F}planetchildren.txt",
     MakeObject<PlanetObject>},
    {"questionobject", "questionobject", "question", "questionobject", "puzzlepieces\\questiondata.txt",
     nullptr, MakeQuestionBox},
    {"star", "star", "star", "star", "puzzlepieces\\stardata.txt", "{F}starchildren.txt",
     MakeObject<StarObject>},
    {"wormhole", "wormhole", "wormhole", "wormhole", "puzzlepieces\\wormholedata.txt",
     "{F}wormholechildren.txt", MakeObject<WormholeObject>},
    {"specialforce", "specialforce", "specialforce", "wormhole", "puzzlepieces\\specialforcedata.txt",
     nullptr, MakeObject<SpecialForceObject>},
    {"ObstacleBasic", "ObstacleBasic", "ObstacleBasic", "ObstacleBasic",
     "puzzlepieces\\ObstacleBasicData.txt", "{F}ObstacleBasicChildren.txt", MakeObject<ObstacleBasic>},
    {"ObstacleBounce", "ObstacleBounce", "ObstacleBounce", "ObstacleBounce",
     "puzzlepieces\\ObstacleBouncedata.txt", nullptr, MakeObject<ObstacleBounce>},
    {"Matter1", "Matter1", "Matter", "Matter1", "puzzlepieces\\matter1data.txt", "{F}matter1children.txt",
     MakeObject<matter1>},
    {"goal", "goal", "goal", nullptr, "puzzlepieces\\goaldata.txt", "{F}goalchildren.txt", MakeObject<goal>},
    {"Gravitas", "Gravitas", "Gravitas", "Gravitas", "puzzlepieces\\Gravitasdata.txt",
     "{F}gravitaschildren.txt", MakeObject<GravitasObject>},
    {"Tinkintas", "Tinkintas", "Tinkintas", "Tinkintas", "puzzlepieces\\tinkintasdata.txt",
     "{F}tinkintaschildren.txt", MakeObject<TinkintasObject>},
    {"Tikitaki", "Tikitaki", "Tikitaki", "Tikitaki", "puzzlepieces\\tikitakidata.txt",
     "{F}tikitakichildren.txt", MakeObject<TikitakiObject>},
    {"GlobbyGloba", "GlobbyGloba", "GlobbyGloba", "GlobbyGloba", "puzzlepieces\\globbyglobadata.txt",
     "{F}globbyglobachildren.txt", MakeObject<GlobbyGlobaObject>},
    {"ZiggyZaggy", "ZiggyZaggy", "ZiggyZaggy", "ZiggyZaggy", "puzzlepieces\\ziggyzaggydata.txt",
     "{F}ziggyzaggychildren.txt", MakeObject<ZiggyZaggyObject>},
    {"StarryStoppy", "StarryStoppy", "StarryStoppy", "StarryStoppy", "puzzlepieces\\starrystoppydata.txt",
     "{F}starrystoppychildren.txt", MakeObject<StarryStoppyObject>},
    {"Stapey", "Stapey", "Stapey", "Stapey", "puzzlepieces\\stapeydata.txt", "{F}stapeychildren.txt",
     MakeObject<StapeyObject>},
    {"Sagey", "Sagey", "Sagey", "Sagey", "puzzlepieces\\sageydata.txt", "{F}sageychildren.txt",
     MakeObject<SageyObject>},
    {"Sacky", "Sacky", "Sacky", "Sacky", "puzzlepieces\\sackydata.txt", "{F}sackychildren.txt",
     MakeObject<SackyObject>},
    {"Middleway", "Middleway", "Middleway", "Middleway", "puzzlepieces\\middleWaydata.txt",
     "{F}middlewaychildren.txt", MakeObject<MiddlewayObject>},
};

// The five looks of a basic obstacle, one picked at random for each.
const char* const kObstacleBasicData[5] = {"ObstacleBasicData.txt", "ObstacleBasicData2.txt",
                                           "ObstacleBasicData3.txt", "ObstacleBasicData4.txt",
                                           "ObstacleBasicData5.txt"};

std::string WithFolder(const char* path, const std::string& folder) {
    return SF_replace(path, kFolderToken, folder);
}

// Line readers of a piece record; a bad value is reported with its line and read as 0/false.
int16_t NumberLine(TextReader& reader, const std::string& path) {
    // The read is a statement of its own because C++ leaves the order of arguments open: inside
    // the call, LineNumber() could be asked before NextLine() had moved on.
    const std::string line = reader.NextLine();
    return ReadNumber16(line, path, reader.LineNumber());
}

double RealLine(TextReader& reader, const std::string& path) {
    const std::string line = TrimBlanks(reader.NextLine());
    char* end = nullptr;
    const double value = std::strtod(line.c_str(), &end);
    // strtod stops at the first character it cannot use, so the whole line counts as a number only
    // when `end` reaches the terminator. "12abc" is refused by the last test, and "abc" by the
    // middle one, since nothing was consumed.
    if (line.empty() || end == line.c_str() || *end != '\0') {
        ReportBoardProblem(path, reader.LineNumber(), "\"" + line + "\" is not a number; 0 is used");
        return 0.0;
    }
    return value;
}

bool BooleanLine(TextReader& reader, const std::string& path) {
    const std::string line = reader.NextLine();
    if (auto value = ParseBooleanLine(line)) return *value;
    ReportBoardProblem(path, reader.LineNumber(), "\"" + line + "\" is not True or False; False is used");
    return false;
}

int16_t Rounded16(double value) {
    // Rounds to the nearest whole number, halves to the even one in the default rounding mode: 2.5
    // becomes 2 and 3.5 becomes 4.
    return static_cast<int16_t>(std::lrint(value));
}

}  // namespace

const PieceKind* FindPieceKind(const std::string& keyword) {
    for (const PieceKind& kind : kPieceKinds) {
        // The first row that matches wins. The pointer leads into the constant table, so callers
        // may keep it and must not free it.
        if (IEquals(kind.keyword, keyword)) return &kind;
    }
    return nullptr;
}

// The two words are tried before the number, and the whole trimmed text must be used up: "0" is
// false, "-1" and "0.5" are true, "yes" and an empty line give nothing.
std::optional<bool> ParseBooleanLine(const std::string& text) {
    const std::string t = TrimBlanks(text);
    if (IEquals(t, "True")) return true;
    if (IEquals(t, "False")) return false;
    char* end = nullptr;
    const double value = std::strtod(t.c_str(), &end);
    if (t.empty() || end == t.c_str() || *end != '\0') return std::nullopt;
    return value != 0.0;
}

void ReportBoardProblem(const std::string& file, int line, const std::string& what) {
    ReportDataError(file, line, what);
    // The log puts the line number behind the file name only when it is above 0: "file:12: what",
    // but "file: what" for a problem with the file as a whole.
    LogGeneralWarning(file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + what);
}

// Builds a piece from its factory row: name, data file and children file are worked out first,
// then the object is made and loaded with this board as its parent. The piece is not added to
// m_ptrPieces here; that is left to the caller. An unknown keyword returns null before any counter
// is touched.
std::shared_ptr<GameObject> PuzzleObject::CreatePiece(const std::string& keyword) {
    const PieceKind* kind = FindPieceKind(keyword);
    if (kind == nullptr) return nullptr;
    std::string name = kind->namePrefix;
    if (kind->counterKey != nullptr) {
        // The reference lets the name take the old count before it is raised. Kinds with one key
        // draw from one sequence: a wormhole, a special force and another wormhole on a fresh
        // board become "wormhole0", "specialforce1" and "wormhole2".
        int16_t& n = m_pieceCounters[ToLowerAscii(kind->counterKey)];
        name += std::to_string(n);
        ++n;
    }
    std::string dataFile = WithFolder(kind->dataFile, m_strPiecesFolder);
    if (IEquals(kind->keyword, "ObstacleBasic")) {
        // The row's data file is replaced here. Rounding Rnd() * 4 gives 0 to 4 for values from 0
        // to 1: 0.1 gives 0, 0.5 gives 2 and 0.9 gives 4. With evenly spread values the first and
        // last looks come up half as often as the middle three, as only half a step rounds to
        // them.
        dataFile = std::string("puzzlepieces\\") + kObstacleBasicData[std::lrint(Rnd() * 4)];
    }
    const std::string children = kind->childrenFile == nullptr
                                     ? "nothing"
                                     : kGlobalReferences + WithFolder(kind->childrenFile, m_strPiecesFolder);

    std::shared_ptr<GameObject> piece = kind->make();
    int16_t width = 300;
    int16_t height = 300;
    piece->LoadObject(kind->objectType, name, Globals().AppPath + kGlobalReferences + dataFile, 1,
                      ParentLink(this), width, height, children, "unused", m_hDrawingSurface);
    // The question box is hidden on the shown board too; the pieces of a hidden board are hidden
    // later, in LoadPieceRecord.
    if (IEquals(kind->keyword, "questionobject")) piece->SetVisible(false);
    return piece;
}

// Makes a start record from the piece as it stands instead of from lines of a puzzle file: name
// and position are taken from the piece, while mass, movable and visible are fixed. Fields not set
// here keep the defaults of PuzzlePieceMemento.
void PuzzleObject::CreateStartRecord(const std::shared_ptr<GameObject>& piece) {
    auto record = std::make_shared<PuzzlePieceMemento>();
    record->m_strName = piece->ObjectName();
    record->m_nMass = 15;
    record->m_bMovable = true;
    record->m_nXPos = piece->xpos();
    record->m_nYPos = piece->ypos();
    record->m_nGridPosX = piece->xpos();
    record->m_nGridPosY = piece->ypos();
    record->m_bVisible = true;
    // The list and the piece are handed the same shared record, not two equal ones; ResetPuzzle
    // compares these pointers to tell a piece's own record from others of the same name.
    m_ptrStartRecords.push_back(record);
    piece->SharePuzzlePieceInfo(record);
}

void PuzzleObject::LoadPuzzleFile(const std::string& path) {
    PathResolver* files = Services().files;
    if (files == nullptr || !files->Exists(path)) {
        ReportBoardProblem(path, 0, "puzzle file of board \"" + m_strObjectName + "\" not found; no pieces");
        return;
    }
    auto reader = OpenDataFile(path);
    if (reader) ReadPuzzle(*reader, path);
}

// Reads the header and then one record after another. The format has no record count and no field
// names, so position is all that tells lines apart: each read, even of an ignored line, must stay
// in its place or everything after it shifts.
void PuzzleObject::ReadPuzzle(TextReader& reader, const std::string& path) {
    // The origin has to be set before the first record, because LoadPieceRecord adds it to the
    // offsets it reads.
    m_nOriginX = kDefaultOriginX;
    m_nOriginY = kDefaultOriginY;
    reader.NextLine();
    reader.NextLine();
    m_nRows = NumberLine(reader, path);
    m_nColumns = NumberLine(reader, path);
    // One negative value clears both, so rows 8 with columns -1 gives 0 and 0. Reading goes on and
    // the records are still loaded.
    if (m_nRows < 0 || m_nColumns < 0) {
        ReportBoardProblem(path, 3, "negative rows or columns; the board has no grid");
        m_nRows = m_nColumns = 0;
    }
    reader.NextLine();
    reader.NextLine();

    reader.NextLine();
    // The second line before the first record already serves as the end test, so a file may close
    // here without holding any piece.
    std::string endTest = reader.NextLine();
    while (!IEquals(TrimBlanks(endTest), "endobjectdefinitions")) {
        // Asked only after the end test has failed, so a marker on the very last line still ends
        // the list normally. Without this check a file lacking the marker would keep the loop
        // going past its end.
        if (reader.AtEnd()) {
            ReportBoardProblem(path, reader.LineNumber(), "no \"endobjectdefinitions\"; the pieces end here");
            break;
        }
        const std::string keyword = TrimBlanks(reader.NextLine());
        // The result is not needed: a skipped record is also read up to its "endlayers", so the
        // three lines below follow in either case.
        LoadPieceRecord(reader, keyword, path);
        reader.NextLine();
        reader.NextLine();
        endTest = reader.NextLine();
    }
}

// Makes the piece, fills its record in file order and joins the two. Each value reader takes
// exactly one line, good or bad, so a faulty value becomes 0 or false without moving the fields
// behind it. Returns false only for an unknown keyword, and then nothing is added to the board.
bool PuzzleObject::LoadPieceRecord(TextReader& reader, const std::string& keyword, const std::string& path) {
    // The keyword was the last line read, so this is its line; the number has to be kept now,
    // before reading goes on.
    const int recordLine = reader.LineNumber();
    std::shared_ptr<GameObject> piece = CreatePiece(keyword);
    if (!piece) {
        ReportBoardProblem(path, recordLine, "unknown piece \"" + keyword + "\"; record skipped");
        std::string line;
        // The rest of the unknown record is passed over up to its closing line; otherwise its
        // values would be taken for the start of the next record.
        while (reader.ReadLine(line)) {
            if (IEquals(TrimBlanks(line), "endlayers")) return false;
        }
        ReportBoardProblem(path, reader.LineNumber(), "record without \"endlayers\"");
        return false;
    }
    auto record = std::make_shared<PuzzlePieceMemento>();
    record->m_strType = keyword;
    m_ptrPieces.push_back(piece);
    record->m_strName = piece->ObjectName();

    record->m_nVelocityX = NumberLine(reader, path);
    record->m_nVelocityY = NumberLine(reader, path);
    record->m_nAccelerationX = NumberLine(reader, path);
    record->m_nAccelerationY = NumberLine(reader, path);
    reader.NextLine();  // the mass line: every piece weighs 15
    record->m_nMass = 15;
    record->m_bMovable = BooleanLine(reader, path);
    // The origin is added before rounding, so a fraction in the offset counts: an origin of 100
    // and an offset of 10.6 give 111.
    record->m_nXPos = Rounded16(RealLine(reader, path) + m_nOriginX);
    record->m_nYPos = Rounded16(RealLine(reader, path) + m_nOriginY);
    record->m_nGridPosX = NumberLine(reader, path);
    // The piece is placed by its grid cell, not by the offset read above, which goes only into the
    // record.
    piece->SetXpos(GridToX(record->m_nGridPosX));
    record->m_nGridPosY = NumberLine(reader, path);
    piece->SetYpos(GridToY(record->m_nGridPosY));
    record->m_nTemperature = NumberLine(reader, path);
    record->m_strState = TrimBlanks(reader.NextLine());
    record->m_bVisible = BooleanLine(reader, path);
    for (int i = 0; i < 5; ++i) reader.NextLine();
    std::string line;
    bool closed = false;
    // The number of layers is open, and blank lines among them are dropped. If the file ends
    // first, the problem is reported but the piece is kept with the layers read so far.
    while (reader.ReadLine(line)) {
        const std::string layer = TrimBlanks(line);
        if (IEquals(layer, "endlayers")) {
            closed = true;
            break;
        }
        if (!layer.empty()) record->AddKeyedLayer(layer);
    }
    if (!closed) ReportBoardProblem(path, reader.LineNumber(), "record without \"endlayers\"");

    // m_strType holds the keyword as spelled in the file, while this takes the type from the piece
    // itself.
    record->m_strOriginalType = piece->ObjectType();
    m_ptrStartRecords.push_back(record);
    piece->SharePuzzlePieceInfo(record);
    if (IEquals(piece->ObjectType(), "matter1")) {
        record->m_nMass = 15;
        // The circle needs the piece's final position, so it is loaded after SetXpos and SetYpos.
        // A width of 60 gives a radius of 30.
        record->m_ptrShape.LoadCircle(piece->xpos(), piece->ypos(), Rounded16(piece->width() / 2.0), "comet");
        if (auto* comet = dynamic_cast<matter1*>(piece.get())) comet->m_bIsHidden = m_bIsHidden;
        bool isValid = true;
        piece->HandleMessage("offset_15", nullptr, false, isValid);
    } else if (m_bIsHidden) {
        // On a hidden board this makes each piece other than a comet invisible; a comet is told
        // through m_bIsHidden instead.
        piece->SetVisible(false);
    }
    // The state asked for is the one named after the object type, not the record's m_strState. It
    // comes last, when record, position and visibility are set.
    piece->ProcessState(piece->ObjectType());
    return true;
}

}  // namespace zg

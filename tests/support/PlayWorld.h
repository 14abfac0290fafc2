#pragma once
#include <string>
#include <vector>

#include "progress/Player.h"
#include "support/TestWorld.h"

namespace velmora {
class GameController;
class JewelObj;
class JewelSpawner;
class GribManager;
class CellObj;
class Supporter;
class EffectSpawner;
class Timer;
class FakeAnalytics;
}  // namespace velmora

namespace velmora::test {

// The headless play scene for game tests: a level started with a seed from a map text,
// a board laid out from text, and touches at board cells through the real input path.
//
// Map texts are nine lines of seven comma-separated codes, top row first (the level file
// format). Board texts are nine lines of seven tokens, top row first:
//   .    no jewel            0-6  a plain jewel of that colour
//   0h   row lightning       0v   column lightning     0b  bomb     0t  time jewel
//   M    magic jewel         S    the star
class PlayWorld : public TestWorld {
  public:
    explicit PlayWorld(std::uint64_t seed = 1);
    ~PlayWorld();

    FakeAnalytics* analytics = nullptr;  // what the level sent to the analytics services

    // A level record that belongs to no level list (tests of one level).
    static PlayerRef DefaultRecord(int level);
    // A map of one code everywhere.
    static std::string FullMap(int code = 1);
    // A map from nine rows of seven codes each, top row first.
    static std::string MapRows(const std::vector<std::vector<int>>& rows);

    // Loads the play scene for arcade level `level` (or classic level `level`) with `map`
    // as its map file, and runs no frame.
    void LoadArcade(const std::string& map, int level = 7);
    void LoadClassic(const std::string& map, int level = 1);
    // The same, then runs until the level start has opened the board (1.5 s).
    void StartArcade(const std::string& map, int level = 7);
    void StartClassic(const std::string& map, int level = 1);
    void RunLevelStart();

    // A board with no line and no move anywhere: rows alternate 0 2 0 2 ... (even rows) and
    // 3 4 3 4 ... (odd rows).
    static const char* const kQuiet;
    struct Put {
        int x, y;
        const char* token;
    };
    // `board` with some cells changed.
    static std::string With(const std::string& board, const std::vector<Put>& puts);

    // Replaces every jewel on the board (cells unchanged), as if it had been filled so.
    void Layout(const std::string& board);
    // The board in the same token format.
    std::string BoardText() const;

    // nullptr where no jewel stands (no cell).
    JewelObj* JewelAt(int x, int y) const;
    CellObj* CellAt(int x, int y) const;
    // The same for tests that need one there: a missing jewel (cell) fails the test with the
    // cell named, instead of a null.
    JewelObj& Jewel(int x, int y) const;
    CellObj& Cell(int x, int y) const;
    int TypeAt(int x, int y) const;   // -1 when no jewel
    int PowerAt(int x, int y) const;  // -1 when no jewel
    Vec2 CellWorld(int x, int y) const;

    // Finger 0 at the centre of a cell, one frame each.
    void PressCell(int x, int y);
    void MoveToCell(int x, int y);
    void ReleaseCell(int x, int y);
    // A tap a player makes: down, held one frame, up.
    void TapCell(int x, int y);
    // Down on one cell, onto another, held a frame there, up.
    void DragCell(int x1, int y1, int x2, int y2);

    // The registered jewels whose object (picture and touch area) does not stand exactly on
    // their own cell, in words ("(3,4) drawn at (3,5.5)"); empty when all do.
    std::string JewelsOffTheirCells() const;

    // Runs until nothing falls, no refill or move check is pending, for at most `limit` s.
    void Settle(float limit = 10.0f);

    int Score() const;
    // The play scene's single instances; a missing one fails the test with its name.
    GameController& Game() const;
    JewelSpawner& Spawner() const;
    GribManager& Grib() const;
    Supporter& Support() const;
    EffectSpawner& Effects() const;
    Timer& Clock() const;
    int CountObjectsNamed(const std::string& name) const;

  private:
    void Load(const std::string& mapName, const std::string& map);
};

}  // namespace velmora::test

#pragma once
#include <optional>
#include <string>
#include <vector>

#include "board/BoardGrid.h"
#include "board/Cell.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"

namespace velmora {

class CellObj;

// The board manager: reads the level's map file and builds the cells, the checkerboard,
// the mask squares that clip the jewels and the border around the playfield, then has the
// jewel spawner fill the board.
class GribManager : public Behaviour {
  public:
    static inline GribManager* cell = nullptr;

    // --- the board ------------------------------------------------------------------
    BoardGrid<Handle<GameObject>> GribCell;
    BoardGrid<Handle<CellObj>> GribCellObj;
    BoardGrid<int> Map;
    BoardGrid<Handle<GameObject>> arrObjMaskCell;
    std::vector<int> CellSprite;     // [1..3] mission layers, [4] lock, [5] ice (picture ids)
    std::vector<int> arrSpriteCaro;  // [0] where x + y is odd, [1] where it is even

    // --- construction ----------------------------------------------------------------
    GameObject* GribParent = nullptr;
    GameObject* GirbCaroParent = nullptr;
    GameObject* GirbMaskParent = nullptr;
    Template CellTemplate;
    Template CaroCellTemplate;
    Template MaskCellTemplate;
    std::vector<Template> border;  // [0] bottom, [1] top, [2] left, [3] right
    std::vector<Template> corner;  // [0..3] outer TL, TR, BL, BR; [4..7] inner corners
    GameObject* BorderParent = nullptr;
    static inline int iCountReCreate = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static Cell SetCell(int type, int x, int y);

    Seq GribMapCreate(std::string MapName);
    // The level's codes, or nothing (with one log line) when the file cannot be read.
    std::optional<BoardGrid<int>> MapReader(const std::string& mapName);
    // The codes of a map text; `fileName` only names the file in the log line.
    static std::optional<BoardGrid<int>> ParseMap(const std::string& text,
                                                  const std::string& fileName);
    void GribCreate(const BoardGrid<int>& map);
    void CellInstantiate(int x, int y, int type);
    void CellCaroInstantiate(bool bIsOdd, int x, int y, bool bIsVisiable);
    void BorderCreate(const BoardGrid<int>& map);
    // Classic mode without a playable board: the level is lost once the board has shown.
    Seq IEClassicNoMove();
    Seq IENextLevel();

    // Outline tests on `Map`: the neighbour is off the board or a hole.
    bool left(int x, int y) const;
    bool right(int x, int y) const;
    bool top(int x, int y) const;
    bool bot(int x, int y) const;
    bool topleft(int x, int y) const;
    bool topright(int x, int y) const;
    bool botleft(int x, int y) const;
    bool botright(int x, int y) const;

    void borderins(GameObject* parent, bool bLeft, bool bRight, bool bTop, bool bBot);
    void CornerOutChecker(GameObject* parent, bool bTopLeft, bool bTopRight, bool bBotLeft,
                          bool bBotRight, int x, int y);
    void boderInChecker(const BoardGrid<int>& map, int x, int y);

    // True once a construction has finished building cells (tests and the scene read it).
    bool Built() const { return built_; }

  private:
    bool IsHole(int x, int y) const;  // off the board or code below 1
    void PlacePiece(const Template& tpl, Vec3 at);
    void NoPlayableBoard();
    bool built_ = false;
};

}  // namespace velmora

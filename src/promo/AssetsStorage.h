#pragma once
#include <algorithm>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"

namespace velmora {

// What the three promotion catalogues share: a single instance reached through `Instance`
// (a second copy removes its own object) holding an array of items that the picture
// downloads fill one by one, in whatever order they end.
template <class Item, class Self>
class AssetsStorage : public Behaviour {
  public:
    static inline Self* Instance = nullptr;
    std::vector<Item> m_pStructItem;

    void Awake() override {
        if (Instance && Instance != this) {
            Destroy(&gameObject());
            return;
        }
        Instance = static_cast<Self*>(this);
    }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

    // Replaces the catalogue with iNum empty items.
    void CreateArrayStructItems(int iNum) { m_pStructItem.assign(std::max(0, iNum), Item{}); }
    int Count() const { return static_cast<int>(m_pStructItem.size()); }
    const Item* At(int i) const { return i >= 0 && i < Count() ? &m_pStructItem[i] : nullptr; }
};

}  // namespace velmora

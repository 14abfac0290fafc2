/*
 * Keeps the hint switch, its stored value and its picture in step. The store is read at the first
 * enabling only; after that m_bIsOn leads, and Update redraws when it differs from m_bOnStatus.
 */
#include "level/SpriteToggle.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"
#include "platform/render/Ui.h"

namespace velmora {

void SpriteToggle::OnEnable() {
    if (read_) return;
    read_ = true;
    auto& store = SettingsStore::Get();
    // A missing key counts as on, as does any value but 0.
    m_bIsOn = store.GetInt(KEY, 1) != 0;
    // Written back at once, so the key holds a clean 1 or 0 from the first start on.
    store.SetInt(KEY, m_bIsOn ? 1 : 0);
    store.Flush();
    Log::Line(std::string("IsOn: ") + (m_bIsOn ? "True" : "False"));
    ShowPicture();
}

void SpriteToggle::Update() {
    if (m_bIsOn != m_bOnStatus) ShowPicture();
}

void SpriteToggle::ShowPicture() {
    m_bOnStatus = m_bIsOn;
    if (m_pImage) m_pImage->picture = m_bIsOn ? m_pSpriteOn : m_pSpriteOff;
}

void SpriteToggle::OnButtonClick_Hint() {
    m_bIsOn = !m_bIsOn;
    const int value = m_bIsOn ? 1 : 0;
    auto& store = SettingsStore::Get();
    store.SetInt(KEY, value);
    Log::Line(std::string("UseHint: ") + std::to_string(value));
    store.Flush();
}

void SpriteToggle::ToggleChange() {
    // Changes the value in memory only; OnButtonClick_Hint is the one that stores it.
    m_bIsOn = !m_bIsOn;
}

}  // namespace velmora

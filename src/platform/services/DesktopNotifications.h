#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/services/Clock.h"
#include "platform/services/Notifications.h"
#include "platform/services/Overlay.h"
#include "platform/services/RecordsDb.h"

namespace velmora {

// Local notifications on the desktop. Planned ones are kept in the notifications table
// of the local records with their due time, so they survive quitting the game. While
// the game runs, due ones are checked about once a second: each one leaves the table,
// is shown as a toast at the top of the screen for PlatformSettings::toastSeconds (a tap
// dismisses it; several due at once queue up), and is handed to the desktop notifier. Of
// those that fell due while the game was closed, the first check delivers only the most
// recent and drops the rest with a log line.
class DesktopNotifications : public Notifications, public OverlaySource {
  public:
    struct Planned {
        LocalNotification notification;
        std::int64_t dueMs = 0;
    };
    // Hands a due notification to the system's own notifier. True when the system has shown
    // it where the player sees it (the browser's notification, when the player allows them),
    // so the game shows no toast of its own; false keeps the toast.
    using Notifier = std::function<bool(const LocalNotification&)>;

    // Below the screens' top row of buttons (Settings, Help, the map's way home), so a toast
    // never sits on a button the player may want.
    static constexpr OverlayRect kToastRect{20, 92, 440, 100};
    static constexpr float kCheckEverySeconds = 1.0f;

    // notify-send with the title and message as separate arguments, when it is on PATH; the
    // toast stays, since a desktop's notifier may well be turned off or unseen.
    static Notifier DesktopNotifier();

    DesktopNotifications(std::shared_ptr<RecordsDb> db, OverlayLayer& overlays,
                         ClockFn clock = SystemClockMs, Notifier notifier = DesktopNotifier());
    ~DesktopNotifications() override;
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    bool Schedule(const LocalNotification& notification) override;
    void CancelAll() override;

    std::vector<Planned> AllPlanned() const;  // soonest first
    int DeliverDue();                         // shows what is due now; how many

    void Update(float unscaledDt) override;
    void AddCards(std::vector<OverlayCard>& out) const override;
    bool OnTap(float x, float y) override;

  private:
    std::vector<Planned> PlannedUntil(std::int64_t dueMs) const;
    std::int64_t SoonestDue() const;  // INT64_MAX when nothing is planned

    struct Toast {
        std::string title;
        std::string message;
    };

    std::shared_ptr<RecordsDb> db_;
    OverlayLayer& overlays_;
    ClockFn clock_;
    Notifier notifier_;
    float sinceCheck_ = kCheckEverySeconds;  // the first frame checks at once
    bool checked_ = false;                   // the launch's check has run
    bool soonestKnown_ = false;              // soonestDueMs_ holds what the records hold
    std::int64_t soonestDueMs_ = 0;
    std::deque<Toast> toasts_;
    float toastLeft_ = 0;
};

}  // namespace velmora

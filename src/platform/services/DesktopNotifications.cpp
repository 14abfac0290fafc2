#include "platform/services/DesktopNotifications.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/core/OutsideText.h"
#include "platform/services/PlatformSettings.h"
#include "platform/services/Spawn.h"

namespace velmora {
namespace {

std::string ColorText(const NotificationColor& c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g,%g,%g,%g", c.r, c.g, c.b, c.a);
    return buf;
}

NotificationColor ParseColor(const std::string& text) {
    NotificationColor c;
    std::sscanf(text.c_str(), "%f,%f,%f,%f", &c.r, &c.g, &c.b, &c.a);
    return c;
}

LocalNotification Bounded(LocalNotification n) {
    OutsideText::CutInPlace(n.title, OutsideText::kName);
    OutsideText::CutInPlace(n.message, OutsideText::kMessage);
    OutsideText::CutInPlace(n.ticker, OutsideText::kName);
    OutsideText::CutInPlace(n.smallIcon, OutsideText::kName);
    OutsideText::CutInPlace(n.largeIcon, OutsideText::kName);
    return n;
}

}  // namespace

DesktopNotifications::Notifier DesktopNotifications::DesktopNotifier() {
    bool available = Spawn::OnPath("notify-send");
    return [available](const LocalNotification& n) {
        // "--" ends the options, so a text starting with '-' is still only a text.
        if (available)
            Spawn::Detached({"notify-send", "--app-name=Velmora", "--", n.title, n.message});
        return false;
    };
}

DesktopNotifications::DesktopNotifications(std::shared_ptr<RecordsDb> db, OverlayLayer& overlays,
                                           ClockFn clock, Notifier notifier)
    : db_(std::move(db)),
      overlays_(overlays),
      clock_(std::move(clock)),
      notifier_(std::move(notifier)) {
    overlays_.Attach(this);
}

DesktopNotifications::~DesktopNotifications() {
    overlays_.Detach(this);
}

bool DesktopNotifications::Schedule(const LocalNotification& n) {
    if (auto problem = NotificationProblem(n); !problem.empty()) {
        Log::Line("Notifications: cannot plan " + std::to_string(n.id) + ": " + problem);
        return false;
    }
    if (!db_) {
        Log::Line("Notifications: no records to plan in");
        return false;
    }
    // The records are read back by every later run; what goes in is already the length a
    // toast can show.
    LocalNotification cut = Bounded(n);
    std::int64_t due = clock_() + static_cast<std::int64_t>(std::llround(n.delaySeconds * 1000.0));
    auto insert = db_->Prepare(
        "INSERT OR REPLACE INTO notifications(id, due_ms, title, message, ticker, sound, vibrate,"
        " lights, small_icon, small_icon_color, large_icon)"
        " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    insert.Bind(1, cut.id).Bind(2, due).Bind(3, cut.title).Bind(4, cut.message).Bind(5, cut.ticker);
    insert.Bind(6, cut.sound ? 1 : 0).Bind(7, cut.vibrate ? 1 : 0).Bind(8, cut.lights ? 1 : 0);
    insert.Bind(9, cut.smallIcon).Bind(10, ColorText(cut.smallIconColor)).Bind(11, cut.largeIcon);
    soonestKnown_ = false;  // read again at the next check
    if (!insert.Run()) {
        Log::Line("Notifications: cannot plan " + std::to_string(n.id));
        return false;
    }
    return true;
}

void DesktopNotifications::CancelAll() {
    if (db_) db_->Exec("DELETE FROM notifications");
    soonestKnown_ = false;
    toasts_.clear();
    toastLeft_ = 0;
}

std::vector<DesktopNotifications::Planned> DesktopNotifications::PlannedUntil(
    std::int64_t dueMs) const {
    std::vector<Planned> out;
    if (!db_) return out;
    auto q = db_->Prepare(
        "SELECT id, due_ms, title, message, ticker, sound, vibrate, lights, small_icon,"
        " small_icon_color, large_icon FROM notifications WHERE due_ms <= ?1 ORDER BY due_ms, id");
    q.Bind(1, dueMs);
    while (q.Step()) {
        Planned p;
        p.notification.id = static_cast<int>(q.Int(0));
        p.dueMs = q.Int(1);
        p.notification.title = q.Text(2);
        p.notification.message = q.Text(3);
        p.notification.ticker = q.Text(4);
        p.notification.sound = q.Int(5) != 0;
        p.notification.vibrate = q.Int(6) != 0;
        p.notification.lights = q.Int(7) != 0;
        p.notification.smallIcon = q.Text(8);
        p.notification.smallIconColor = ParseColor(q.Text(9));
        p.notification.largeIcon = q.Text(10);
        // The records file can be edited, or written by an older build: a text of any length
        // read back here would reach the toast's painter.
        p.notification = Bounded(p.notification);
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<DesktopNotifications::Planned> DesktopNotifications::AllPlanned() const {
    return PlannedUntil(INT64_MAX);
}

std::int64_t DesktopNotifications::SoonestDue() const {
    auto q = db_->Prepare("SELECT due_ms FROM notifications ORDER BY due_ms LIMIT 1");
    return q.Step() ? q.Int(0) : INT64_MAX;  // nothing planned: nothing falls due
}

int DesktopNotifications::DeliverDue() {
    if (!db_) return 0;
    const std::int64_t now = clock_();
    // The check runs every second for the whole session: until the soonest planned reminder
    // falls due, the records are not read again (this object is the one that writes them).
    if (soonestKnown_ && now < soonestDueMs_) return 0;
    std::vector<Planned> due = PlannedUntil(now);
    const bool launch = !checked_;
    checked_ = true;
    auto remove = [this](const Planned& p) {
        auto q = db_->Prepare("DELETE FROM notifications WHERE id = ?1");
        q.Bind(1, p.notification.id);
        q.Run();
    };
    if (launch && due.size() > 1) {
        // Reminders that fell due while the game was closed: a phone would have shown each
        // at its time, and a pile of stale ones at start-up only covers the screen. The most
        // recent one stands for them all.
        for (size_t i = 0; i + 1 < due.size(); ++i) remove(due[i]);
        Log::Line("Notifications: " + std::to_string(due.size() - 1) +
                  " missed reminder(s) dropped, the latest shown");
        due.erase(due.begin(), due.end() - 1);
    }
    for (auto& p : due) {
        remove(p);
        if (notifier_ && notifier_(p.notification)) continue;
        if (toasts_.empty()) toastLeft_ = PlatformSettings::Current().toastSeconds;
        toasts_.push_back({p.notification.title, p.notification.message});
    }
    soonestDueMs_ = SoonestDue();
    soonestKnown_ = true;
    return static_cast<int>(due.size());
}

void DesktopNotifications::Update(float unscaledDt) {
    sinceCheck_ += unscaledDt;
    if (sinceCheck_ >= kCheckEverySeconds - kCountdownSlack) {
        sinceCheck_ = 0;
        DeliverDue();
    }
    if (!toasts_.empty() && (toastLeft_ -= unscaledDt) <= kCountdownSlack) {
        toasts_.pop_front();
        toastLeft_ = PlatformSettings::Current().toastSeconds;
    }
}

void DesktopNotifications::AddCards(std::vector<OverlayCard>& out) const {
    if (toasts_.empty()) return;
    OverlayCard c;
    c.kind = OverlayKind::Toast;
    c.title = toasts_.front().title;
    c.body = toasts_.front().message;
    c.rect = kToastRect;
    c.secondsLeft = toastLeft_;
    c.closable = true;
    out.push_back(std::move(c));
}

bool DesktopNotifications::OnTap(float x, float y) {
    if (toasts_.empty() || !kToastRect.Contains(x, y)) return false;
    toasts_.pop_front();
    toastLeft_ = PlatformSettings::Current().toastSeconds;
    return true;
}

}  // namespace velmora

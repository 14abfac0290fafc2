#pragma once
#include "platform/services/DesktopNotifications.h"

namespace velmora::web {

// The notifier of the browser build's notifications (DesktopNotifications' Notifier): a due
// reminder becomes a notification of the page's service worker when the player has allowed
// this site's notifications, and the game's own toast otherwise (permission not asked for,
// refused, or no service worker, as on a plain http address other than 127.0.0.1).
//
// A page cannot wake itself, so reminders that fall due while the tab is closed or hidden are
// delivered at its next frames, the way the desktop game delivers those of a closed window.
DesktopNotifications::Notifier BrowserNotifier();

}  // namespace velmora::web

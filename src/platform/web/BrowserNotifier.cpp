#include "platform/web/BrowserNotifier.h"

#include <emscripten/emscripten.h>

namespace {

// 1 when the notification was handed to the service worker. showNotification is the one
// form phones take (Chrome on Android refuses `new Notification`); a failure after the
// hand-over can only be logged, the toast's moment has passed.
// (JavaScript, which clang-format would take apart: === is not C++.)
// clang-format off
EM_JS(int, ShowThroughServiceWorker, (const char* title, const char* body), {
    if (typeof Notification === 'undefined' || Notification.permission !== 'granted') return 0;
    if (!navigator.serviceWorker || !navigator.serviceWorker.controller) return 0;
    var t = UTF8ToString(title);
    var b = UTF8ToString(body);
    navigator.serviceWorker.ready
        .then(function (r) { return r.showNotification(t, { body: b, icon: 'icons/velmora-192.png', tag: 'velmora' }); })
        .catch(function (e) { console.warn('Notifications: not shown: ' + e); });
    return 1;
})
// clang-format on

}  // namespace

namespace velmora::web {

DesktopNotifications::Notifier BrowserNotifier() {
    return [](const LocalNotification& n) {
        return ShowThroughServiceWorker(n.title.c_str(), n.message.c_str()) != 0;
    };
}

}  // namespace velmora::web

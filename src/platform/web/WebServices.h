#pragma once
#include "platform/services/Services.h"

namespace velmora::web {

// The browser build's set of services: the desktop stand-ins (ads, video, review, the toast
// reminders) with the Fetch API's web client, addresses opened in a new tab, reminders as
// the page's notifications when the player allows them. The records open at RecordsPath(),
// in the data folder that IndexedDB keeps (WebStorage).
Services MakeWebServices();

}  // namespace velmora::web

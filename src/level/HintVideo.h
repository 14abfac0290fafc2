#pragma once

namespace velmora {

class Supporter;

// The hint offer's yes button: hides the offer and plays a rewarded video, the main
// network's if one is loaded, else the second network's; a watched video ends in
// Supporter::WatchVideoSuccessful, anything else (and no video at all) in
// Supporter::showResultNotifVexaAds_False.
void ShowVideoForHints(Supporter& supporter);

}  // namespace velmora

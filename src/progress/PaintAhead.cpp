#include "progress/PaintAhead.h"

#include "platform/core/Threads.h"
#include "platform/render/Picture.h"

namespace velmora {

void PaintAhead::Update() {
    if constexpr (!kHasThreads) return;  // painted inline, it would only move the long frame
    // Not while the screen's own first frames paint and draw it whole.
    if (++frames_ == kAfterFrames)
        painter_ = std::make_unique<art::BackgroundPainter>(PictureBank::Get(), pictures);
    if (painter_ && painter_->Collect(PictureBank::Get())) painter_.reset();
}

void PaintAhead::OnDestroy() {
    if (painter_) painter_->Finish(PictureBank::Get());
    painter_.reset();
}

}  // namespace velmora

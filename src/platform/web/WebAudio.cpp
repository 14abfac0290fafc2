/*
 * Plays the game's sounds through the browser's Web Audio. Open makes a context whose script node
 * calls velmora_audio_render for each block; that goes through g_audio to Render, which has mix_
 * fill block_, and the node's handler then splits the interleaved samples into two output
 * channels. Calls from the game change what mix_ plays, with ClipFor looking a clip up in the bank
 * before it starts. Until Open has succeeded, playback calls do nothing and IsPlaying is false.
 */
#include "platform/web/WebAudio.h"

#include <emscripten/emscripten.h>

#include <string>

#include "platform/audio/SoundBank.h"
#include "platform/core/Log.h"

namespace {

velmora::web::WebAudio* g_audio = nullptr;

// (JavaScript, which clang-format would take apart.)
// clang-format off
EM_JS(int, StartContext, (int rate, int frames, std::int16_t* block), {
    var AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return 0;
    var ctx;
    try { ctx = new AC({ sampleRate: rate, latencyHint: 'interactive' }); } catch (e) { return 0; }
    if (ctx.sampleRate != rate) { ctx.close(); return 0; }
    var node = ctx.createScriptProcessor(frames, 0, 2);
    node.onaudioprocess = function (ev) {
        var out = ev.outputBuffer;
        var n = Math.min(out.length, frames);
        _velmora_audio_render(block, n);
        var l = out.getChannelData(0), r = out.getChannelData(1);
        // `block` is a byte address and HEAP16 counts 16-bit samples, so it is halved: address
        // 4096 is index 2048, and frame 3 has its left sample at 2054 and its right at 2055.
        var at = block >> 1;
        for (var i = 0; i < n; ++i) {
            // Scales 16-bit samples to Web Audio's floats: -32768 becomes -1, 16384 becomes 0.5.
            l[i] = HEAP16[at + 2 * i] / 32768;
            r[i] = HEAP16[at + 2 * i + 1] / 32768;
        }
    };
    node.connect(ctx.destination);
    Module.velmoraAudio = { ctx: ctx, node: node, hidden: false };
    // Every gesture may resume it: a phone suspends the context on its own, too.
    var resume = function () {
        var a = Module.velmoraAudio;
        // A gesture must not restart the sound while the page is hidden, hence the flag besides
        // the context's own state.
        if (a && !a.hidden && a.ctx.state !== 'running') a.ctx.resume();
    };
    ['pointerdown', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
        window.addEventListener(type, resume, { capture: true, passive: true });
    });
    return 1;
})
EM_JS(void, SuspendContext, (int suspend), {
    var a = Module.velmoraAudio;
    if (!a) return;
    a.hidden = !!suspend;
    if (suspend) a.ctx.suspend(); else a.ctx.resume();
})
EM_JS(void, CloseContext, (), {
    var a = Module.velmoraAudio;
    if (!a) return;
    a.node.onaudioprocess = null;
    a.node.disconnect();
    a.ctx.close();
    Module.velmoraAudio = null;
})
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void velmora_audio_render(std::int16_t* out, int frames) {
    if (g_audio) g_audio->Render(out, frames);
}

namespace velmora::web {

// Sized once and not resized: the script node keeps the address that Open hands it.
WebAudio::WebAudio() : block_(std::size_t(kBlockFrames) * SoundClip::kChannels) {}

WebAudio::~WebAudio() {
    if (open_) CloseContext();
    if (g_audio == this) g_audio = nullptr;
}

bool WebAudio::Open() {
    if (open_) return true;
    // Set before the context starts, so that the node's first call already finds the object; taken
    // back if the start fails.
    g_audio = this;
    open_ = StartContext(SoundClip::kRate, kBlockFrames, block_.data()) != 0;
    if (!open_) {
        g_audio = nullptr;
        Log::Line("audio: no Web Audio at " + std::to_string(SoundClip::kRate) +
                  " Hz in this browser, the game runs silent");
    }
    return open_;
}

void WebAudio::Suspend(bool suspend) {
    if (open_) SuspendContext(suspend ? 1 : 0);
}

void WebAudio::Render(std::int16_t* out, int frames) {
    mix_.Render(out, frames);
}

const SoundClip* WebAudio::ClipFor(int clip) {
    if (clip < 0) return nullptr;
    const SoundClip* c = SoundBank::Get().At(clip);
    // Grown before the reference below is taken, since growing may move the entries.
    if (std::size_t(clip) >= seen_.size()) seen_.resize(std::size_t(clip) + 1);
    Seen& s = seen_[std::size_t(clip)];
    if (!c || c->samples.empty()) {
        // Logged once per clip id, however often the game asks for it.
        if (!s.warned) Log::Line("audio: no sound for clip " + std::to_string(clip));
        s.warned = true;
        return nullptr;
    }
    // The bank made the clip again (new samples): what still plays the old ones stops.
    if (s.data != c->samples.data() || s.samples != c->samples.size()) {
        if (s.data) mix_.Forget(clip);
        s.data = c->samples.data();
        s.samples = c->samples.size();
    }
    return c;
}

void WebAudio::Play(int voice, int clip, bool loop, float volume) {
    // ClipFor runs before the mix's Play, so voices on a remade clip's old samples are dropped
    // before the new sound starts.
    if (open_) mix_.Play(voice, clip, ClipFor(clip), loop, volume);
}

void WebAudio::Stop(int voice) {
    if (open_) mix_.Stop(voice);
}

void WebAudio::SetVolume(int voice, float volume) {
    if (open_) mix_.SetVolume(voice, volume);
}

void WebAudio::OneShot(int clip, float volume) {
    if (open_ && volume > 0) mix_.OneShot(clip, ClipFor(clip), volume);
}

bool WebAudio::IsPlaying(int voice) const {
    return open_ && mix_.IsPlaying(voice);
}

}  // namespace velmora::web

// The three music loops. Each is a whole number of bars at a tempo whose beat is a
// whole number of samples, and is mixed on a wrapping track: a note or echo that rings
// past the end sounds on at the start, so the loop has no seam.
#include <string>
#include <vector>

#include "art/Sounds.h"
#include "art/Synth.h"

namespace velmora::art {

SoundClip SynthMusicClip(std::string_view name);

namespace {

using namespace synth;

// Start and length are counted in beats from the start of the song, not in seconds, so a tune
// keeps its shape when the tempo changes.
struct Note {
    float beat, len;
    int midi;
};

// beats must be four times the number of chords, as in 16 beats for 4 chords. Render sizes the
// track from beats, while the chord parts walk the chords; a mismatch would leave bars empty or
// lay them over the start of the loop. No chord may be empty, since its first note is read as the
// root.
struct Song {
    float bpm;
    int beats;
    std::vector<std::vector<int>> chords;  // one per bar (four beats), MIDI notes
    std::vector<Note> melody;
    // Seconds per beat: 90 bpm gives 0.667, 120 bpm gives 0.5.
    float Beat() const { return 60.0f / bpm; }
};

// The table is built on the first call and lives until the program ends, so Pad's voices may hold
// a reference to it.
const Wavetable& PadWave() {
    static const Wavetable w{1.0f, 0.45f, 0.28f, 0.12f, 0.08f, 0.04f};
    return w;
}
const Wavetable& FluteWave() {
    static const Wavetable w{1.0f, 0.18f, 0.08f, 0.03f};
    return w;
}
const Wavetable& BassWave() {
    static const Wavetable w{1.0f, 0.5f, 0.2f, 0.08f};
    return w;
}

// Warm chords: two slightly detuned voices per note that swell in and fade out.
void Pad(Track& tr, const Song& s, float gain) {
    float bar = 4 * s.Beat();
    Adsr env{0.5f, 0.6f, 0.8f, 0.9f};
    const Wavetable& wave = PadWave();
    for (size_t b = 0; b < s.chords.size(); ++b)
        for (int note : s.chords[b]) {
            float f = Midi(float(note));
            // Places a note by its pitch class, from -0.5 for C to about 0.42 for B, so a chord
            // spreads out and the same note name keeps its place in each octave.
            float pan = (note % 12 - 6) / 12.0f;
            // The voice outlasts its bar by the release time, so each chord fades under the next
            // one, and the last fades under the first after the wrap.
            tr.Voice(b * bar, bar + env.Tail(), gain, pan,
                     [=, &wave, p1 = 0.0f, p2 = 0.3f, i1 = f * 0.997f / kRate,
                      i2 = f * 1.003f / kRate](float t) mutable {
                         // The two phases advance at rates 0.6 percent apart, so they drift in and
                         // out of step: at 440 Hz that is a slow beat of about 2.6 per second.
                         // Starting the second at 0.3 keeps them from opening in step.
                         float v = wave.At(p1) + wave.At(p2);
                         p1 = Wrap01(p1 + i1);
                         p2 = Wrap01(p2 + i2);
                         return env.At(t, bar) * 0.5f * v;
                     });
        }
}

// A bell arpeggio climbing through each bar's chord.
void Arpeggio(Track& tr, const Song& s, float gain, int octave, float step, float decay) {
    // Positions within the chord. The chords here have three notes, so position 3 falls back to
    // the root an octave up: 65, 69, 72 is played as 65 69 72 77 72 69 65 69.
    const int pattern[] = {0, 1, 2, 3, 2, 1, 0, 1};
    float beat = s.Beat();
    // step is in beats, so 0.5 gives eight notes per bar, one pass through the pattern.
    int perBar = static_cast<int>(4 / step);
    for (size_t b = 0; b < s.chords.size(); ++b) {
        const auto& ch = s.chords[b];
        for (int i = 0; i < perBar; ++i) {
            int idx = pattern[i % 8];
            int note = idx < int(ch.size()) ? ch[idx] : ch[0] + 12;
            float f = Midi(float(note + 12 * octave));
            float at = (b * 4 + i * step) * beat;
            float accent = (i % 2 == 0) ? 1.0f : 0.7f;
            tr.Voice(at, decay * 0.8f, gain * accent, (i % 2) ? 0.35f : -0.35f,
                     [o1 = Osc(f), o4 = Osc(4 * f), env = Decay(decay)](float) mutable {
                         // The upper partial is multiplied by the envelope twice, so it dies away
                         // sooner than the fundamental and the bell is bright only at its start.
                         float e = env.Next();
                         return e * (o1.Next() + 0.25f * o4.Next() * e);
                     });
        }
    }
}

void Bass(Track& tr, const Song& s, float gain, bool eighths) {
    float beat = s.Beat();
    for (size_t b = 0; b < s.chords.size(); ++b) {
        // The first note of the chord is taken as the root and lowered by octaves until it is 47
        // or less: 65 becomes 53, then 41. This puts the bass under the other parts however high
        // the chord is written.
        int root = s.chords[b][0];
        while (root > 47) root -= 12;
        float f = Midi(float(root));
        // Eight hits last half a beat each, two hits last two beats each; start times and lengths
        // both follow from this number.
        int hits = eighths ? 8 : 2;
        for (int i = 0; i < hits; ++i) {
            float at = (b * 4 + i * (4.0f / hits)) * beat;
            float len = (4.0f / hits) * beat;
            float decay = eighths ? 0.35f : 1.4f;
            tr.Voice(at, len, gain * (eighths && i % 2 ? 0.75f : 1.0f), 0,
                     [=, p = 0.0f, env = Decay(decay, 0.004f)](float t) mutable {
                         // The decay may still be sounding when the note's time is up, so the last
                         // 20 ms ramp down to zero. Without the ramp the cut would click.
                         float e = env.Next() * std::min(1.0f, (len - t) / 0.02f);
                         float v = BassWave().At(p);
                         p = Wrap01(p + f / kRate);
                         return e * v;
                     });
        }
    }
}

// The tune, on a soft flute with a little vibrato, doubled by a bell.
void Melody(Track& tr, const Song& s, float gain, float bell) {
    float beat = s.Beat();
    for (const Note& n : s.melody) {
        float f = Midi(float(n.midi));
        // Holding the note for 92 percent of its written length leaves a small breath before the
        // next one; the release then rings on after it.
        float len = n.len * beat * 0.92f;
        Adsr env{0.03f, 0.2f, 0.75f, 0.25f};
        tr.Voice(n.beat * beat, len + env.Tail(), gain, 0.1f, [=, p = 0.0f](float t) mutable {
            // The pitch sways by half a percent 5.2 times a second. The sway grows over the first
            // half second, so short notes stay nearly straight and long ones open up.
            float vib = 1 + 0.005f * Sine(5.2f * t) * std::min(1.0f, t * 2);
            float v = FluteWave().At(p);
            // Vibrato changes the step of the phase rather than the phase itself, so the wave
            // stays continuous while the pitch moves.
            p = Wrap01(p + f * vib / kRate);
            return env.At(t, len) * v;
        });
        // The bell sounds an octave above the flute. Its partial at 5.4 times the pitch is not a
        // whole multiple, which gives the metallic ring, and it has a shorter decay of its own. A
        // bell gain of zero leaves the voice out.
        if (bell > 0)
            tr.Voice(n.beat * beat, 0.6f, bell, -0.2f,
                     [o2 = Osc(2 * f), o5 = Osc(5.4f * f), e1 = Decay(0.8f),
                      e2 = Decay(0.3f)](float) mutable {
                         return e1.Next() * (o2.Next() + 0.3f * o5.Next() * e2.Next());
                     });
    }
}

void Kick(Track& tr, float at, float gain) {
    tr.Voice(at, 0.3f, gain, 0, [phase = 0.0f](float t) mutable {
        // The pitch drops from 178 Hz towards 48 Hz and is near 54 after a tenth of a second.
        // Since it changes all the time, the phase is summed sample by sample; f * t would give
        // the wrong pitch.
        float f = 130 * FastExp(-t * 30) + 48;
        phase += f / kRate;
        return Sine(phase) * Strike(t, 0.28f, 0.001f);
    });
}

// The seed picks the noise. Callers pass a different one for each hit so that repeats don't sound
// identical, yet the same song renders the same way again.
void Hat(Track& tr, float at, float gain, std::uint32_t seed, float decay) {
    tr.Voice(at, decay * 1.2f, gain, 0.3f,
             [n = Noise(seed), hp = HighPass(), decay](float t) mutable {
                 return hp.Run(n.Next(), 7000) * Strike(t, decay, 0.0005f);
             });
}

void Clap(Track& tr, float at, float gain, std::uint32_t seed) {
    tr.Voice(at, 0.25f, gain, -0.1f, [n = Noise(seed), bp = BandPass()](float t) mutable {
        // three quick slaps and a tail, like hands
        float e = 0;
        // The slaps start at 0, 11 and 22 ms, and the longer tail joins at 30 ms with half their
        // strength.
        for (int k = 0; k < 3; ++k) e += Strike(t - k * 0.011f, 0.03f, 0.0005f);
        e += 0.5f * Strike(t - 0.03f, 0.18f);
        return bp.Run(n.Next(), 1500, 1.2f) * e;
    });
}

// The closing C chord is the dominant of F, so the jump back to the start sounds like a
// resolution. The other two songs end on their dominant as well, G for C major and E for A minor.
Song HomeSong() {
    // F major, gentle: F | Dm | Bb | C
    Song s{90, 16, {{65, 69, 72}, {62, 65, 69}, {58, 62, 65}, {60, 64, 67}}, {}};
    // Notes follow each other without gaps and the last ends on beat 16, the length of the song.
    // An edited tune should still add up to beats.
    s.melody = {{0, 1, 69},       {1, 1, 72},  {2, 1.5f, 77}, {3.5f, 0.5f, 76}, {4, 1.5f, 74},
                {5.5f, 0.5f, 72}, {6, 2, 69},  {8, 1, 70},    {9, 1, 74},       {10, 1, 77},
                {11, 1, 79},      {12, 2, 76}, {14, 1, 72},   {15, 1, 67}};
    return s;
}

Song MapSong() {
    // C major, walking: C | Am | F | G | C | G
    Song s{100,
           24,
           {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {60, 64, 67}, {55, 59, 62}},
           {}};
    s.melody = {{0, 1, 76},        {1, 1, 79},     {2, 1, 84},        {3, 1, 79},  {4, 1.5f, 81},
                {5.5f, 0.5f, 79},  {6, 2, 76},     {8, 1, 77},        {9, 1, 81},  {10, 1.5f, 84},
                {11.5f, 0.5f, 81}, {12, 1, 79},    {13, 1, 77},       {14, 1, 76}, {15, 1, 74},
                {16, 1, 76},       {17, 0.5f, 79}, {17.5f, 0.5f, 81}, {18, 1, 79}, {19, 1, 76},
                {20, 2, 74},       {22, 1, 71},    {23, 1, 74}};
    return s;
}

Song PlaySong() {
    // A minor, bouncy: Am | F | C | G | Am | F | C | E
    Song s{120,
           32,
           {{57, 60, 64},
            {53, 57, 60},
            {60, 64, 67},
            {55, 59, 62},
            {57, 60, 64},
            {53, 57, 60},
            {60, 64, 67},
            {52, 56, 59}},
           {}};
    // The 68 on beat 29 is G sharp, the third of the E chord below it; a plain G would clash
    // there.
    s.melody = {
        {0, 0.5f, 69},     {0.5f, 0.5f, 72}, {1, 1, 76},        {2, 0.5f, 74},    {2.5f, 0.5f, 72},
        {3, 1, 76},        {4, 1, 77},       {5, 0.5f, 76},     {5.5f, 0.5f, 74}, {6, 1, 72},
        {7, 1, 69},        {8, 0.5f, 67},    {8.5f, 0.5f, 72},  {9, 1, 76},       {10, 1, 79},
        {11, 1, 76},       {12, 1.5f, 74},   {13.5f, 0.5f, 71}, {14, 2, 67},      {16, 0.5f, 69},
        {16.5f, 0.5f, 72}, {17, 1, 76},      {18, 1, 81},       {19, 1, 79},      {20, 0.5f, 77},
        {20.5f, 0.5f, 76}, {21, 0.5f, 77},   {21.5f, 0.5f, 81}, {22, 2, 84},      {24, 1, 79},
        {25, 1, 76},       {26, 0.5f, 72},   {26.5f, 0.5f, 74}, {27, 1, 76},      {28, 1, 71},
        {29, 1, 68},       {30, 0.5f, 71},   {30.5f, 0.5f, 74}, {31, 1, 76}};
    return s;
}

// Lays the parts of one arrangement onto a wrapping track exactly as long as the song. The voices
// go in first, the echo then works on their mix, and Master comes last so that it also covers the
// echoes.
SoundClip Render(const std::string& name, const Song& s, int style) {
    float beat = s.Beat();
    Track tr(s.beats * beat, true);
    if (style == 0) {  // home: dreamy
        Pad(tr, s, 0.22f);
        Arpeggio(tr, s, 0.16f, 1, 0.5f, 0.9f);
        Bass(tr, s, 0.35f, false);
        Melody(tr, s, 0.3f, 0.1f);
        // Echo times are fractions of a beat, so the repeats stay in rhythm: here 0.5 and 0.33
        // seconds at 90 bpm.
        tr.Echo(beat * 0.75f, beat * 0.5f, 0.35f, 0.3f);
    } else if (style == 1) {  // map: light and walking, with a shaker
        Pad(tr, s, 0.16f);
        Arpeggio(tr, s, 0.18f, 0, 0.5f, 0.45f);
        Bass(tr, s, 0.35f, false);
        Melody(tr, s, 0.3f, 0.08f);
        // Two ticks per beat, with the one on the beat louder than the one between.
        for (int i = 0; i < s.beats * 2; ++i)
            Hat(tr, i * beat * 0.5f, i % 2 ? 0.05f : 0.08f, 100 + i, 0.05f);
        tr.Echo(beat * 0.5f, beat * 0.75f, 0.3f, 0.22f);
    } else {  // play: bouncy, with drums
        Pad(tr, s, 0.12f);
        Arpeggio(tr, s, 0.14f, 1, 0.5f, 0.35f);
        Bass(tr, s, 0.32f, true);
        Melody(tr, s, 0.26f, 0.12f);
        // Beats count from 0, so the kick takes the first and third of each bar and the clap the
        // second and fourth. The hat fills the half beats between them.
        for (int b = 0; b < s.beats; ++b) {
            if (b % 2 == 0)
                Kick(tr, b * beat, 0.55f);
            else
                Clap(tr, b * beat, 0.22f, 300 + b);
            Hat(tr, (b + 0.5f) * beat, 0.07f, 500 + b, 0.04f);
        }
        tr.Echo(beat * 0.75f, beat * 0.5f, 0.25f, 0.18f);
    }
    tr.Master(0.7f);
    return tr.ToClip(name);
}

}  // namespace

// Pairs each name with its song and its arrangement; the number must be the style Render expects
// for that song. An unknown name isn't an error here: it gives back a clip with that name and no
// samples.
SoundClip SynthMusicClip(std::string_view name) {
    if (name == kMusic[0]) return Render(std::string(name), HomeSong(), 0);
    if (name == kMusic[1]) return Render(std::string(name), MapSong(), 1);
    if (name == kMusic[2]) return Render(std::string(name), PlaySong(), 2);
    return SoundClip{std::string(name), {}, false};
}

}  // namespace velmora::art

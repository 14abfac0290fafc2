/*
 * Turns the program's arguments into one CommandLine and builds the help, manual page and version
 * texts. ParseCommandLine first reads the arguments one by one, stopping at the first bad one, and
 * only then picks the action and refuses combinations, so the order of the options does not affect
 * that choice. Help holds the wording as plain data, which HelpText lays out in columns through
 * Wrap and ManPage turns into roff through Roff and Upper. The parser does not read that data, so
 * a new option has to be added in both places.
 */
#include "platform/sdl/CommandLine.h"

#include <cctype>
#include <charconv>

#include "velmora/BuildSettings.h"

namespace velmora::sdl {

namespace {
// At 1/60 s a frame this is about 16,667 s of play, or 4.6 hours.
constexpr int kMaxFrames = 1000000;

// Starts from a fresh CommandLine, so options read before the error are dropped and the caller
// sees only defaults, the Error action and the message.
CommandLine Fail(std::string why) {
    CommandLine c;
    c.action = CommandLine::Action::Error;
    c.error = std::move(why);
    return c;
}
}  // namespace

// A repeated option keeps its last value. A bad argument wins over everything else: "--help
// --bogus" is an error, not a request for help.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine c;
    // These are kept apart from c.action so that the choice after the loop follows a fixed
    // precedence and not the order of the arguments.
    bool help = false, version = false, screenshot = false, framesGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i], value;
        bool inlineValue = false;
        // Only long options are split, and at the first '=', so "--screenshot=a=b.png" gives the
        // value "a=b.png", while "-h=1" stays whole and ends as an unknown argument.
        if (arg.rfind("--", 0) == 0) {
            if (auto eq = arg.find('='); eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                inlineValue = true;
            }
        }
        // Gives the inline value if there was one, else takes the next argument and moves i past
        // it, so the loop does not read it again as an option. False means the arguments ran out.
        auto takeValue = [&]() -> bool {
            if (inlineValue) return true;
            if (i + 1 >= args.size()) return false;
            value = args[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--version") {
            version = true;
        } else if (arg == "--fullscreen") {
            c.fullscreen = true;
        } else if (arg == "--verbose" || arg == "-v") {
            c.verbose = true;
        } else if (arg == "--screenshot") {
            if (!takeValue() || value.empty())
                return Fail("--screenshot needs the path of the PNG file to write");
            c.screenshotPath = value;
            screenshot = true;
        } else if (arg == "--frame-times") {
            if (!takeValue() || value.empty())
                return Fail("--frame-times needs the path of the file to write");
            c.frameTimesPath = value;
        } else if (arg == "--frames") {
            if (!takeValue()) return Fail("--frames needs a number of frames");
            int n = 0;
            // from_chars skips no spaces and takes no plus sign. The end check refuses "12x",
            // where parsing stops at the x, and ec catches both an empty value and a number too
            // big for int.
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            if (ec != std::errc() || end != value.data() + value.size() || n < 1 || n > kMaxFrames)
                return Fail("--frames takes a whole number from 1 to " +
                            std::to_string(kMaxFrames) + ", not '" + value + "'");
            c.frames = n;
            framesGiven = true;
        } else {
            // Quotes args[i] and not arg, so the message shows what was typed, including a part
            // after '='.
            return Fail("unknown argument '" + args[i] + "'");
        }
        // Reached after the flag has already been set, which does no harm because Fail returns a
        // new object: "--verbose=1" ends here as an error.
        if (inlineValue && arg != "--screenshot" && arg != "--frames" && arg != "--frame-times")
            return Fail(arg + " takes no value");
    }
    // Help comes before version, and both come before the combination checks, so "--help --frames
    // 5" shows the help instead of complaining about --frames.
    if (help) {
        c.action = CommandLine::Action::Help;
    } else if (version) {
        c.action = CommandLine::Action::Version;
    } else if (screenshot) {
        if (c.fullscreen)
            return Fail(
                "--fullscreen and --screenshot do not go together (a screenshot has no window)");
        if (!c.frameTimesPath.empty())
            return Fail(
                "--frame-times and --screenshot do not go together (it times the window's "
                "frames)");
        c.action = CommandLine::Action::Screenshot;
    } else if (framesGiven) {
        // An ordinary windowed run has no use for a frame count, so it is refused rather than
        // silently ignored.
        return Fail("--frames only goes with --screenshot");
    }
    // With none of the four flags set the action is still the default, Run.
    return c;
}

// The strings must stay free of roff and of layout, since both outputs are made from them. Only
// the usage has line breaks, one between each way to run the game.
HelpDocument Help() {
    HelpDocument d;
    d.usage =
        "[--fullscreen] [--verbose] [--frame-times PATH]\n"
        "--screenshot PATH [--frames N] [--verbose]\n"
        "--help | --version";
    d.summary = "match-3 puzzle game with 500 levels";
    d.description =
        "Swap neighbouring jewels on a 7 x 9 board, clear lines, set off lightning, bombs and "
        "magic jewels, wear down every mission layer and bring the star home before the "
        "270 s clock runs out. 500 levels on a world map, plus an untimed classic mode. "
        "Without options the game opens a 480 x 800 portrait window that can be resized.";
    // Sections and items come out in this order in both the help text and the manual page.
    d.sections = {
        {"Options",
         {
             {"--fullscreen", "Start in full screen (F11 switches while playing)."},
             {"--screenshot PATH",
              "Run without a window for N frames of 1/60 s, save the last frame as a PNG "
              "picture at PATH and exit."},
             {"--frames N", "How many frames the screenshot run lasts (default 1)."},
             {"--verbose, -v",
              "Also print the log's lines on the terminal; without it they go only to the log "
              "file."},
             {"--frame-times PATH",
              "Write how long each of the window's frames took to PATH, one line a frame: "
              "when it began and how long its work took in milliseconds, whether it was "
              "drawn, and the scene (for measuring)."},
             {"--help, -h", "Show this text."},
             {"--version", "Show the version."},
         },
         ""},
        {"Keys",
         {
             {"arrows", "Move the cursor over the board, or the focus ring to the nearest button."},
             {"Enter, Space", "Select the jewel under the cursor, or press the focused button."},
             {"Tab", "Walk the focus ring through the buttons in reading order."},
             {"P", "Pause, or resume while paused."},
             {"H", "Show a hint."},
             {"Escape", "Go back: pause in a level, leave the map, quit on the home screen."},
             {"F11", "Full screen on and off."},
         },
         "The mouse is the finger: press and drag a jewel onto its neighbour to swap them. A "
         "game controller works too."},
        {"Files",
         {
             {"$XDG_DATA_HOME/velmora/",
              "The data folder (~/.local/share/velmora/ when XDG_DATA_HOME is not set): "
              "progress and settings (settings.db), the local records of events and "
              "reminders (records.db) and the log (velmora.log)."},
         },
         ""},
        {"Environment",
         {
             {"XDG_DATA_HOME", "Where the data folder goes; an absolute path, else it is ignored."},
             {"HOME", "The data folder is under it when XDG_DATA_HOME is not set."},
             {"SDL_VIDEODRIVER", "The display to open the window on (x11 or wayland)."},
             {"SDL_AUDIODRIVER",
              "The sound output (pulseaudio, pipewire, alsa...); the game plays silently when "
              "none opens."},
         },
         ""},
    };
    return d;
}

namespace {

// Words of `text` in lines of at most `width` characters, each line after `indent` spaces.
std::string Wrap(const std::string& text, size_t indent, size_t width, size_t firstUsed = 0) {
    std::string out, line;
    // Counts the columns filled on the current line, including the indent. firstUsed is what the
    // caller has already written on the first line.
    size_t used = firstUsed;
    size_t pos = 0;
    bool first = true;
    while (pos < text.size()) {
        size_t end = text.find(' ', pos);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(pos, end - pos);
        pos = end + 1;
        // Runs of spaces give empty words, which are dropped, so they shrink to one space in the
        // output.
        if (word.empty()) continue;
        // The 1 is the space before the word: at width 80 with 75 columns used, a word of 4 still
        // fits and one of 5 goes to the next line. A word longer than the line is not cut.
        if (!first && used + 1 + word.size() > width) {
            out += "\n" + std::string(indent, ' ');
            used = indent;
        } else if (!first) {
            out += ' ';
            ++used;
        }
        out += word;
        used += word.size();
        first = false;
    }
    return out;
}

// roff treats a line that starts with a dot or a quote as a request, and a backslash as an
// escape; a hyphen is printed as a hyphen only when escaped.
std::string Roff(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (ch == '\\')
            out += "\\e";
        else if (ch == '-')
            out += "\\-";
        else
            out += ch;
    }
    // Only the start of the whole string is guarded, so a text with line breaks must be split
    // before it comes here, as ManPage does with the usage. The inserted \& prints nothing.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

std::string Upper(std::string s) {
    // toupper is undefined for negative values, which a plain char above 127 can be, hence the
    // cast.
    for (char& ch : s) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

}  // namespace

std::string HelpText() {
    // Texts start at column 21 and have 59 columns left on each line.
    constexpr size_t kWidth = 80, kTerm = 21;
    HelpDocument d = Help();
    std::string out;
    bool first = true;
    size_t from = 0;
    // The last line has no line break after it, so nl becomes the size and from ends one past it,
    // which stops the loop.
    while (from <= d.usage.size()) {
        size_t nl = d.usage.find('\n', from);
        if (nl == std::string::npos) nl = d.usage.size();
        // The seven spaces are as wide as "Usage: ", so the program names line up.
        out += (first ? "Usage: velmora " : "       velmora ") + d.usage.substr(from, nl - from) +
               "\n";
        first = false;
        from = nl + 1;
    }
    out += "\nVelmora, a " + d.summary + ".\n" + Wrap(d.description, 0, kWidth) + "\n";
    for (const HelpSection& s : d.sections) {
        out += "\n" + s.title + ":\n";
        for (const HelpItem& i : s.items) {
            std::string term = "  " + i.term;
            // A term needs its two leading spaces and at least one after it. "--frame-times PATH"
            // makes 20 columns and just fits; "$XDG_DATA_HOME/velmora/" makes 25, so its text
            // starts on the next line.
            if (term.size() + 1 > kTerm) {
                out += term + "\n" + std::string(kTerm, ' ');
            } else {
                out += term + std::string(kTerm - term.size(), ' ');
            }
            // The padding has already brought the line to column kTerm, so Wrap is told that those
            // columns are used.
            out += Wrap(i.text, kTerm, kWidth, kTerm) + "\n";
        }
        if (!s.note.empty()) out += "\n" + Wrap(s.note, 0, kWidth) + "\n";
    }
    return out;
}

std::string ManPage() {
    HelpDocument d = Help();
    std::string out =
        ".TH VELMORA 6 \"\" \"velmora " + std::string(build::kVersionText) + "\" \"Games\"\n";
    // The escaped hyphen between name and summary is the form that tools indexing manual pages
    // look for.
    out += ".SH NAME\nvelmora \\- " + Roff(d.summary) + "\n.SH SYNOPSIS\n";
    size_t from = 0;
    while (from <= d.usage.size()) {
        size_t nl = d.usage.find('\n', from);
        if (nl == std::string::npos) nl = d.usage.size();
        // roff joins neighbouring lines, so the name and its options print as one line, and .br
        // keeps the next way to run the game from joining them.
        out += ".B velmora\n" + Roff(d.usage.substr(from, nl - from)) + "\n.br\n";
        from = nl + 1;
    }
    out += ".SH DESCRIPTION\n" + Roff(d.description) + "\n";
    for (const HelpSection& s : d.sections) {
        out += ".SH " + Upper(s.title) + "\n";
        for (const HelpItem& i : s.items) {
            // .TP takes the line after it as the term and what follows as its indented text, so
            // each has to be on a line of its own.
            out += ".TP\n.B " + Roff(i.term) + "\n" + Roff(i.text) + "\n";
        }
        // .PP ends the indentation of the last item, so the note starts at the section's margin.
        if (!s.note.empty()) out += ".PP\n" + Roff(s.note) + "\n";
    }
    return out;
}

std::string VersionText() {
    return std::string("velmora ") + build::kVersionText + "\n";
}

}  // namespace velmora::sdl

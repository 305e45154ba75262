// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sound/morse_listener.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <utility>

#include "core/sound/keyer.h"
#include "core/sound/letter_reader.h"
#include "core/sound/tone_search.h"

namespace lettrix::sound {
namespace {

constexpr double kWorkRate = 8000;     // about
constexpr double kAntiAliasHz = 3300;  // below half of the lowest working rate (7,350)
constexpr double kLookBack = 10.0;     // seconds of sound a new station is read from
constexpr double kSameStationHz = 50;  // a keyed tone this near a station is that station
constexpr int kConfirmations = 4;      // evaluations in a row before a tone is a station
constexpr double kActiveFor = 3.0;     // seconds after its last keying a station is active
// A station's keyer begins no mark unless half of the last sixteen
// evaluations found its band still keyed, or its band rose near the level
// of its marks just now (the first mark after a long pause): what comes
// through its filter otherwise is noise or a neighbour.
constexpr int kStillHeard = 8;
constexpr double kSeenWithinDb = 3;
constexpr double kSeenFor = 0.5;       // seconds
constexpr double kMarkSink = 0.1;      // dB a second
constexpr double kHeardWithinDb = 25;  // of the level its marks reached: deeper is another tone's skirt
constexpr double kHeardFor = 1.5;      // seconds: the pauses between words of a slow Farnsworth hand
constexpr double kQuietFor = 20.0;     // seconds after which a station's reading ends
constexpr double kRelevelAfter = 3.0;  // seconds without marks while the tone is keyed
constexpr double kEndedFor = 2.0;      // seconds without a mark: the station read has ended
constexpr double kHintHz = 100;
constexpr double kFarLouderDb = 20;  // a station this much louder is read instead
constexpr double kLouderDb = 1.5;    // ... or this much, in the first seconds
constexpr double kSettleSeconds = 5.0;
constexpr double kNewLineSeconds = 5.0;
constexpr std::size_t kMostKeyers = 12;
// A keyed tone becomes a station after a few evaluations in a row; it is
// taken for Morse (and read out) once the search found it keyed clearly, or
// often enough in its first seconds: noise that looks keyed for a moment
// does not stay so.
constexpr int kSureKeyings = 12;
constexpr double kSureWithin = 3.0;  // seconds
constexpr std::size_t kMostStations = 64;

// A second-order section of a Butterworth low-pass (bilinear transform),
// transposed direct form II.
struct Biquad {
    double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;
    Biquad(double cutoff, double rate, double q) {
        const double k = std::tan(std::numbers::pi * cutoff / rate);
        const double norm = 1.0 / (1.0 + k / q + k * k);
        b0 = k * k * norm;
        b1 = 2 * b0;
        b2 = b0;
        a1 = 2 * (k * k - 1) * norm;
        a2 = (1 - k / q + k * k) * norm;
    }
    double Step(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

}  // namespace

struct MorseListener::State {
    struct Station {
        explicit Station(LetterReader r) : reader(std::move(r)) {}
        int id = 0;
        double toneHz = 0;
        double levelDb = 0;
        std::size_t lastKeyed = 0;  // working samples
        std::optional<Keyer> keyer;
        LetterReader reader;
        Text text;
        std::size_t shown = 0;  // of text, given out
        std::size_t firstMark = 0;
        std::size_t lastMark = 0;
        bool marked = false;
        bool everRead = false;
        bool confirmed = false;        // taken for Morse, not noise
        int keyings = 0;               // evaluations that found it keyed
        std::uint16_t heard = 0xFFFF;  // the last evaluations, 1 where it was still keyed
        std::size_t lastSeen = 0;      // working samples: its band last rose near its marks' level
        double markDb = -200;
        std::size_t lastHeard = 0;
        std::size_t born = 0;
    };
    struct Candidate {
        double toneHz;
        int seen;
        bool now;
    };

    State(int sampleRate, const MorseListenHints& h)
        : decimation(std::max(1, static_cast<int>(std::lround(sampleRate / kWorkRate)))),
          workRate(static_cast<double>(sampleRate) / decimation),
          filters{Biquad(kAntiAliasHz, sampleRate, 0.51763809), Biquad(kAntiAliasHz, sampleRate, 0.70710678),
                  Biquad(kAntiAliasHz, sampleRate, 1.9318517)},
          search(workRate),
          ring(static_cast<std::size_t>(kLookBack * workRate)),
          hints(h) {}

    int decimation;
    double workRate;
    Biquad filters[3];
    int phase = 0;
    ToneSearch search;
    std::vector<float> ring;
    std::size_t ringAt = 0;
    std::size_t now = 0;  // working samples so far
    std::vector<Station> stations;
    std::vector<Candidate> candidates;
    int nextId = 1;
    int reading = 0;
    std::size_t chosenAt = 0;
    bool switchedEarly = false;
    std::size_t firstFound = 0;  // working samples: when a station was first there to read
    bool picked = false;         // the station read was picked, not found
    Text separator;              // before the next text of the station read
    MorseListenHints hints;
    SpectrumSink sink;
    float level = 0;
    std::size_t signs = 0;
    std::size_t unreadable = 0;

    Station* Find(int id) {
        for (Station& s : stations)
            if (s.id == id) return &s;
        return nullptr;
    }
    const Station* Find(int id) const { return const_cast<State*>(this)->Find(id); }

    void Sample(float x, Text& out) {
        if (decimation > 1) {
            double y = x;
            for (Biquad& f : filters) y = f.Step(y);
            if (++phase < decimation) return;
            phase = 0;
            x = static_cast<float>(y);
        }
        Work(x, out);
    }

    void Work(float x, Text& out) {
        ring[ringAt] = x;
        ringAt = (ringAt + 1) % ring.size();
        ++now;
        for (Station& s : stations)
            if (s.keyer) Hear(s, x);
        if (search.Add(x)) {
            if (sink) sink(search.row().data(), search.row().size());
            for (Station& s : stations) {
                if (!s.keyer) continue;
                // The level its marks reached, sinking slowly: not with the
                // keyer's, which follows a fade or, once the station has
                // stopped, the noise.
                s.markDb = std::max(s.keyer->levelDb(), s.markDb - kMarkSink * search.rowSeconds());
                if (search.LevelAt(s.toneHz) >= s.markDb - kSeenWithinDb) s.lastSeen = now;
            }
            if (search.evaluated()) Stations(out);
        }
        if ((now & 255) == 0) GiveOut(out);
    }

    void Hear(Station& s, float x) {
        const bool was = s.keyer->marking();
        const std::size_t ended = s.keyer->marksEnded();
        s.keyer->Add(x, s.reader, s.text);
        // A mark at the level of the station's marks: it is still heard,
        // also where the search sees its band as good as steady (a hand
        // too fast for the spectrum's rows).
        if (s.keyer->marksEnded() != ended && s.keyer->lastMarkDb() >= s.markDb - kSeenWithinDb) s.lastSeen = now;
        if (s.keyer->marking() && !was) {
            s.lastMark = now;
            if (!s.marked) s.firstMark = now;
            s.marked = true;
        }
    }

    void Stations(Text& out) {
        for (Candidate& c : candidates) c.now = false;
        for (const KeyedTone& tone : search.keyed()) {
            Station* station = nullptr;
            for (Station& s : stations)
                if (s.keyer && std::abs(s.toneHz - tone.toneHz) < kSameStationHz) station = &s;
            if (station != nullptr) {
                station->toneHz = station->keyer->toneHz();  // tuned by its marks
                station->lastKeyed = now;
                ++station->keyings;
                if (tone.clear || (station->keyings >= kSureKeyings && Seconds(now - station->born) <= kSureWithin))
                    station->confirmed = true;
                station->levelDb = station->markDb;
                // Only while a mark sounds at that level: the level the
                // search holds sinks through a long pause towards the noise.
                if (station->keyer->secondsSinceMark() > kRelevelAfter &&
                    search.LevelAt(tone.toneHz) >= tone.levelDb - kSeenWithinDb && tone.clear)
                    station->keyer->Relevel(tone.levelDb);
                continue;
            }
            Candidate* candidate = nullptr;
            for (Candidate& c : candidates)
                if (std::abs(c.toneHz - tone.toneHz) < kSameStationHz) candidate = &c;
            if (candidate == nullptr) {
                candidates.push_back({tone.toneHz, 0, false});
                candidate = &candidates.back();
            }
            candidate->toneHz = tone.toneHz;
            candidate->now = true;
            if (++candidate->seen >= kConfirmations) NewStation(tone);
        }
        std::erase_if(candidates, [](const Candidate& c) { return !c.now || c.seen >= kConfirmations; });
        for (Station& s : stations) {
            if (!s.keyer) continue;
            s.heard = static_cast<std::uint16_t>((s.heard << 1) |
                                                 (search.StillKeyed(s.toneHz, s.markDb - kHeardWithinDb) ? 1 : 0));
            if (std::popcount(s.heard) >= kStillHeard) s.lastHeard = now;
            s.keyer->setQuiet(Seconds(now - s.lastHeard) > kHeardFor && Seconds(now - s.lastSeen) > kSeenFor);
        }
        std::erase_if(stations, [&](const Station& s) {
            const bool hopeless = !s.confirmed && Seconds(now - s.born) > kSureWithin;
            return hopeless;
        });
        // Stations quiet for long are read to their end.
        for (Station& s : stations)
            if (s.keyer && Seconds(now - s.lastKeyed) > kQuietFor && s.id != reading) {
                s.keyer->Finish(s.reader, s.text);
                s.keyer.reset();
            }
        Choose(out);
    }

    double Seconds(std::size_t samples) const { return static_cast<double>(samples) / workRate; }

    void NewStation(const KeyedTone& tone) {
        if (std::count_if(stations.begin(), stations.end(), [](const Station& s) { return s.keyer.has_value(); }) >=
            static_cast<long>(kMostKeyers))
            return;
        if (stations.size() >= kMostStations) {
            // The oldest station that is no longer heard and was never read goes.
            auto old = std::find_if(stations.begin(), stations.end(),
                                    [&](const Station& s) { return !s.keyer && s.id != reading; });
            if (old == stations.end()) return;
            stations.erase(old);
        }
        Station s(LetterReader(hints.wpm > 0 ? 1.2 / hints.wpm : 0.0));
        s.id = nextId++;
        s.toneHz = tone.toneHz;
        s.levelDb = tone.levelDb;
        s.lastKeyed = now;
        s.lastSeen = now;
        s.lastHeard = now;
        s.keyer.emplace(workRate, tone.toneHz, tone.levelDb);
        s.confirmed = tone.clear;
        s.born = now;
        stations.push_back(std::move(s));
        // The sound heard before the tone was known is read first.
        Station& added = stations.back();
        const std::size_t held = std::min(now, ring.size());
        const std::size_t start = now - held;
        const std::size_t at = (ringAt + ring.size() - held) % ring.size();
        for (std::size_t i = 0; i < held; ++i) {
            const float x = ring[(at + i) % ring.size()];
            const bool was = added.keyer->marking();
            added.keyer->Add(x, added.reader, added.text);
            if (added.keyer->marking() && !was) {
                added.lastMark = start + i;
                if (!added.marked) added.firstMark = start + i;
                added.marked = true;
            }
        }
    }

    bool Active(const Station& s) const { return s.confirmed && s.keyer && Seconds(now - s.lastKeyed) < kActiveFor; }

    // Which station to read: the one asked for, else the strongest; a new
    // station takes over from one that has ended.
    void Choose(Text& out) {
        if (picked) return;
        Station* current = Find(reading);
        Station* best = nullptr;
        auto better = [&](const Station& s) {
            if (best == nullptr) return true;
            if (hints.toneHz > 0) {
                const bool near = std::abs(s.toneHz - hints.toneHz) <= kHintHz;
                const bool bestNear = std::abs(best->toneHz - hints.toneHz) <= kHintHz;
                if (near != bestNear) return near;
            }
            return s.levelDb > best->levelDb;
        };
        for (Station& s : stations)
            if (Active(s) && better(s)) best = &s;
        if (best == nullptr || best == current) return;
        // A tone asked for: a station elsewhere is read only once none has
        // been found near it for a few seconds.
        if (current == nullptr && hints.toneHz > 0 && std::abs(best->toneHz - hints.toneHz) > kHintHz) {
            if (firstFound == 0) firstFound = now;
            if (Seconds(now - firstFound) < kSettleSeconds) return;
        }
        if (current != nullptr) {
            const bool hinted = hints.toneHz > 0 && std::abs(current->toneHz - hints.toneHz) <= kHintHz;
            const bool bestHinted = hints.toneHz > 0 && std::abs(best->toneHz - hints.toneHz) <= kHintHz;
            const bool nothingYet = current->shown == 0 && current->text.empty();
            const bool ended = Seconds(now - current->lastMark) > kEndedFor && best->firstMark > current->lastMark;
            const bool louder = !hinted && best->levelDb - current->levelDb > kFarLouderDb;
            // In the first seconds a louder station found a moment later
            // is the one meant: it is read from its beginning.
            const bool early = !hinted && !switchedEarly && Seconds(now - chosenAt) < kSettleSeconds &&
                               best->levelDb - current->levelDb > kLouderDb;
            if (early) switchedEarly = true;
            if (!(nothingYet || ended || louder || early || (bestHinted && !hinted))) return;
            GiveOut(out);
            if (early && current->shown > 0)
                separator = "\r\n";  // what was given out of the other stays on a line of its own
            else if (!nothingYet && !early)
                separator = Seconds(best->firstMark - current->lastMark) > kNewLineSeconds ? "\r\n" : " ";
        } else {
            chosenAt = now;
        }
        reading = best->id;
        best->everRead = true;
    }

    void GiveOut(Text& out, bool finishing = false) {
        Station* s = Find(reading);
        if (s == nullptr || s->shown >= s->text.size()) return;
        // While another station heard with it may still turn out the louder,
        // nothing is given out, so that the text does not begin with one
        // and go on with the other.
        if (!finishing && !picked && Seconds(now - chosenAt) < kSettleSeconds &&
            std::any_of(stations.begin(), stations.end(), [&](const Station& o) { return &o != s && Active(o); }))
            return;
        Text fresh = s->text.substr(s->shown);
        // A station read on after another begins on its own, not with the
        // line break of its own text.
        if (!separator.empty()) {
            std::size_t skip = 0;
            while (skip < fresh.size() && (fresh[skip] == '\r' || fresh[skip] == '\n' || fresh[skip] == ' ')) ++skip;
            fresh.erase(0, skip);
            if (!fresh.empty()) {
                out += separator;
                separator.clear();
            }
        }
        out += fresh;
        s->shown = s->text.size();
    }

    void Finish(Text& out) {
        for (Station& s : stations)
            if (s.keyer) {
                s.keyer->Finish(s.reader, s.text);
                s.keyer.reset();
            }
        if (reading == 0) {
            Station* best = nullptr;
            for (Station& s : stations)
                if (s.confirmed && (best == nullptr || s.levelDb > best->levelDb)) best = &s;
            if (best != nullptr) {
                reading = best->id;
                best->everRead = true;
            }
        }
        GiveOut(out, true);
    }
};

MorseListener::MorseListener(int sampleRate, const MorseListenHints& hints)
    : s_(std::make_unique<State>(sampleRate, hints)) {}
MorseListener::~MorseListener() = default;

void MorseListener::Feed(const float* samples, std::size_t count, Text& out) {
    float peak = 0;
    for (std::size_t i = 0; i < count; ++i) {
        peak = std::max(peak, std::abs(samples[i]));
        s_->Sample(samples[i], out);
    }
    s_->GiveOut(out);
    s_->level = std::min(peak, 1.0f);
}

void MorseListener::Finish(Text& out) { s_->Finish(out); }

std::size_t MorseListener::signs() const {
    std::size_t n = 0;
    for (const auto& s : s_->stations)
        if (s.everRead) n += s.reader.signs;
    return n;
}
std::size_t MorseListener::unreadable() const {
    std::size_t n = 0;
    for (const auto& s : s_->stations)
        if (s.everRead) n += s.reader.unreadable;
    return n;
}

double MorseListener::toneHz() const {
    const auto* s = s_->Find(s_->reading);
    return s != nullptr ? s->toneHz : 0.0;
}
double MorseListener::wpm() const {
    const auto* s = s_->Find(s_->reading);
    return s != nullptr ? s->reader.Wpm() : 0.0;
}
float MorseListener::level() const { return s_->level; }
bool MorseListener::hearing() const {
    const auto* s = s_->Find(s_->reading);
    return s != nullptr && s_->Active(*s);
}

std::vector<HeardStation> MorseListener::stations() const {
    std::vector<HeardStation> list;
    for (const auto& s : s_->stations)
        if (s.confirmed) list.push_back({s.id, s.toneHz, s.levelDb, s.reader.Wpm(), s_->Active(s)});
    std::sort(list.begin(), list.end(),
              [](const HeardStation& a, const HeardStation& b) { return a.toneHz < b.toneHz; });
    return list;
}

int MorseListener::readingStation() const { return s_->reading; }

void MorseListener::ReadStation(int id) {
    if (id == 0) {
        s_->picked = false;
        return;
    }
    auto* s = s_->Find(id);
    if (s == nullptr || id == s_->reading) return;
    Text ignored;
    s_->GiveOut(ignored);  // nothing is lost: the old station's text was given out with the last Feed
    s_->reading = id;
    s_->picked = true;
    s->everRead = true;
    s->shown = s->text.size();
    s_->separator = "\r\n";
}

std::vector<StationText> MorseListener::texts() const {
    std::vector<StationText> list;
    for (const auto& s : s_->stations)
        if (s.confirmed && s.reader.signs > s.reader.unreadable) list.push_back({s.id, s.toneHz, s.text});
    std::sort(list.begin(), list.end(), [](const StationText& a, const StationText& b) { return a.toneHz < b.toneHz; });
    return list;
}

void MorseListener::setSpectrumSink(SpectrumSink sink) { s_->sink = std::move(sink); }
double MorseListener::spectrumBinHz() const { return s_->search.binHz(); }
double MorseListener::spectrumRowSeconds() const { return s_->search.rowSeconds(); }

}  // namespace lettrix::sound

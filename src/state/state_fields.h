/*
 * Reports the fields of a GameState to a caller's sink as a stream of nested calls. walkState
 * starts it: it wraps the sink in a FieldWalk and calls the eachField of GameState, which calls
 * the walk back once per part. The walk either reports a plain value or calls the eachField of the
 * record it was given, so the two recurse until only plain values are left. The state is only
 * read. A new field needs a line in its record's eachField and a higher number in the assertion
 * there.
 */
#pragma once
// Every field of the game state, by name, in the one fixed order that its
// digest (state_digest.h) and its comparison (state_difference.h) go by.
//
// A walk hands each field to a sink, which has
//   enter(name), enterElement(index), leave()  around every field, record
//                                               and element of a list
//   number(std::int64_t)    integers, flags (0, 1) and enumerations
//   real(float), real(double)
//   text(std::string_view)  a text
//   block(std::string_view) a block of bytes (the picture)
//   count(std::size_t)      the length of a list, before its elements
//
// Each record's fields are listed below. The compiler counts the members of
// each record and stops the build when a record has one the list lacks.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "state/game_state.h"

namespace shootz::state_fields {

// How many members an aggregate has: the most braced initialisers it takes.
// (A plain C array member would count once per element; records use std::array.)
struct AnyMember {
    // Converts to a nested record as a whole, so such a member takes one initialiser and its own
    // members are not counted.
    template <class T>
    operator T() const;  // never defined: only asked about
};
// Counts by trial: it asks whether T accepts one initialiser more than it has been given, and
// calls itself with that one added until T refuses. Shot accepts one, two and three but not four,
// so the result is 3. This holds for aggregates only: with a constructor in the record, the braces
// would call that instead.
template <class T, class... Given>
constexpr std::size_t memberCount() {
    // The requires-expression asks whether the braces are well formed and evaluates nothing, so
    // the conversion needs no body. Once T refuses, if constexpr leaves the recursive call
    // uninstantiated, which ends the recursion.
    if constexpr (requires { T{Given{}..., AnyMember{}}; })
        return memberCount<T, Given..., AnyMember>();
    else
        return sizeof...(Given);
}

// Picks the containers that are reported as a length and elements. Another kind of container needs
// its own specialisation here, or the walk takes it for a record and looks for its eachField.
template <class T>
struct IsList : std::false_type {};
template <class T, std::size_t N>
struct IsList<std::array<T, N>> : std::true_type {};
template <class T>
struct IsList<std::vector<T>> : std::true_type {};
template <class T>
struct IsList<std::deque<T>> : std::true_type {};

// The sounds in the queue from the front, whatever slot of the ring each is in.
inline std::vector<QueuedSound> queuedSounds(const SoundQueue& q) {
    // Starts at head and wraps at the capacity: with head on the last slot and a count of 2, it
    // takes the last slot and then slot 0. Slots beyond the count are left out, so leftovers in
    // them cannot make equal queues look different. An empty queue gives an empty list.
    std::vector<QueuedSound> sounds;
    for (int i = 0; i < q.count; ++i) sounds.push_back(q.slots[(q.head + i) % SoundQueueCapacity]);
    return sounds;
}

}  // namespace shootz::state_fields

namespace shootz {

// Serves as the f that every eachField calls, and holds the recursion over values.
template <class Sink>
class FieldWalk {
public:
    // The sink is kept by reference and must outlive the walk. Nested records go through this same
    // object, so one sink gets all calls in order.
    explicit FieldWalk(Sink& sink) : sink_(sink) {}

    template <class T>
    void operator()(std::string_view name, const T& value) {
        // enter and leave bracket the value whatever its kind, so a sink can keep the path as a
        // stack. When the x of the first shooter's first shot is reported, the open levels are
        // "round", "shooters", 0, "shots", 0 and "x".
        sink_.enter(name);
        walk(value);
        sink_.leave();
    }

private:
    template <class T>
    void walk(const T& value) {
        // The first matching branch wins, at compile time, and the order matters: a vector of
        // bytes is also a list by IsList, so it has to be tested as a block first, or it would go
        // out byte by byte.
        if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T>) {
            sink_.number(static_cast<std::int64_t>(value));
        } else if constexpr (std::is_enum_v<T>) {
            // The enumerator's number is reported, so renumbering an enumeration changes what the
            // sink receives.
            sink_.number(static_cast<std::int64_t>(value));
        } else if constexpr (std::is_floating_point_v<T>) {
            // Passed without a cast, so the field's own type picks the sink's float or double
            // overload and a float is not widened on the way.
            sink_.real(value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            sink_.text(value);
        } else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>) {
            // The view points into the state's own bytes; a sink that needs them after the call
            // has to copy them.
            sink_.block(std::string_view(reinterpret_cast<const char*>(value.data()), value.size()));
        } else if constexpr (state_fields::IsList<T>::value) {
            // An empty list reports a length of 0 and no elements.
            sink_.count(value.size());
            std::size_t index = 0;
            for (const auto& element : value) {
                sink_.enterElement(index++);
                walk(element);
                sink_.leave();
            }
        } else {
            // Whatever is left must be a record. The overloads stand further down, but the call
            // depends on T, so argument-dependent lookup finds them in this namespace at
            // instantiation. A type without an eachField stops the build.
            eachField(*this, value);
        }
    }

    Sink& sink_;
};

// --- The records, field by field --------------------------------------------

template <class F>
void eachField(F& f, const GameSettings& s) {
    // The assertion compares only the number of members. Raise it together with adding the new
    // member's line below, since the number alone does not show that the field is visited.
    static_assert(state_fields::memberCount<GameSettings>() == 5);
    f("frameDivisor", s.frameDivisor);
    f("soundMuted", s.soundMuted);
    f("gameMode", s.gameMode);
    f("roundsToWin", s.roundsToWin);
    f("matchBackground", s.matchBackground);
}

template <class F>
void eachField(F& f, const MatchState& m) {
    static_assert(state_fields::memberCount<MatchState>() == 5);
    f("roundNumber", m.roundNumber);
    f("stageBackground", m.stageBackground);
    f("opponentNumber", m.opponentNumber);
    f("tournamentStage", m.tournamentStage);
    f("opponentRank", m.opponentRank);
}

template <class F>
void eachField(F& f, const Shot& s) {
    static_assert(state_fields::memberCount<Shot>() == 3);
    f("state", s.state);
    f("x", s.x);
    f("y", s.y);
}

template <class F>
void eachField(F& f, const Shooter& s) {
    static_assert(state_fields::memberCount<Shooter>() == 8);
    f("height", s.height);
    f("direction", s.direction);
    f("speed", s.speed);
    f("actions", s.actions);
    f("verticalRequest", s.verticalRequest);
    f("fireRequest", s.fireRequest);
    f("shots", s.shots);
    f("score", s.score);
}

template <class F>
void eachField(F& f, const RoundState& r) {
    static_assert(state_fields::memberCount<RoundState>() == 9);
    f("shooters", r.shooters);
    f("passCounter", r.passCounter);
    f("lastKey", r.lastKey);
    f("backgroundOffRequest", r.backgroundOffRequest);
    f("burstX", r.burstX);
    f("burstY", r.burstY);
    f("burstColour", r.burstColour);
    f("burstRoll", r.burstRoll);
    f("effectStep", r.effectStep);
}

template <class F>
void eachField(F& f, const OpponentState& o) {
    static_assert(state_fields::memberCount<OpponentState>() == 11);
    f("dodgeWaitShot1", o.dodgeWaitShot1);
    f("dodgeWaitShot2", o.dodgeWaitShot2);
    f("fireWait", o.fireWait);
    f("dodgeRoll", o.dodgeRoll);
    f("fireRoll", o.fireRoll);
    f("p1ShotAlert", o.p1ShotAlert);
    f("idleMoveOdds", o.idleMoveOdds);
    f("idleMoveRoll", o.idleMoveRoll);
    f("moveChoice", o.moveChoice);
    f("idleFireRoll", o.idleFireRoll);
    f("reactRoll", o.reactRoll);
}

template <class F>
void eachField(F& f, const SceneryState& s) {
    static_assert(state_fields::memberCount<SceneryState>() == 11);
    f("driftX", s.driftX);
    f("driftY", s.driftY);
    f("scatterX1", s.scatterX1);
    f("scatterY1", s.scatterY1);
    f("scatterX2", s.scatterX2);
    f("scatterY2", s.scatterY2);
    f("scatterRoll", s.scatterRoll);
    f("waveColour", s.waveColour);
    f("sunRadius", s.sunRadius);
    f("driftRoll", s.driftRoll);
    f("sparkColour", s.sparkColour);
}

template <class F>
void eachField(F& f, const MenuState& m) {
    static_assert(state_fields::memberCount<MenuState>() == 3);
    f("menuCursorRow", m.menuCursorRow);
    f("menuMoveRequest", m.menuMoveRequest);
    f("menuKey", m.menuKey);
}

template <class F>
void eachField(F& f, const TournamentWinState& t) {
    static_assert(state_fields::memberCount<TournamentWinState>() == 2);
    f("spinStep", t.spinStep);
    f("spinDelay", t.spinDelay);
}

template <class F>
void eachField(F& f, const PlayCounters& c) {
    static_assert(state_fields::memberCount<PlayCounters>() == 3);
    f("mainLoopPasses", c.mainLoopPasses);
    f("movementSteps", c.movementSteps);
    f("menuPasses", c.menuPasses);
}

template <class F>
void eachField(F& f, const Screen& s) {
    static_assert(state_fields::memberCount<Screen>() == 2);
    f("id", s.id);
    f("player", s.player);
}

template <class F>
void eachField(F& f, const FlowState& s) {
    static_assert(state_fields::memberCount<FlowState>() == 3);
    // Here "screen" is the small Screen record with its id and player; the top-level "screen" is
    // the ScreenState. The enclosing enter("flow") keeps the two apart.
    f("screen", s.screen);
    f("menuPassUnderWay", s.menuPassUnderWay);
    f("mainLoopPassUnderWay", s.mainLoopPassUnderWay);
}

template <class F>
void eachField(F& f, const ScreenState& s) {
    static_assert(state_fields::memberCount<ScreenState>() == 18);
    f("mode", s.mode);
    f("graphicsActive", s.graphicsActive);
    f("foregroundColour", s.foregroundColour);
    f("penColour", s.penColour);
    f("textRow", s.textRow);
    f("textColumn", s.textColumn);
    f("cursorX", s.cursorX);
    f("cursorY", s.cursorY);
    f("cursorFractionX", s.cursorFractionX);
    f("cursorFractionY", s.cursorFractionY);
    f("scrollTop", s.scrollTop);
    f("scrollBottom", s.scrollBottom);
    f("turtleScale", s.turtleScale);
    f("turtleAngleSet", s.turtleAngleSet);
    // Reported even when turtleAngleSet is off, so a leftover angle still counts, unlike in the
    // JSON, which shows null then.
    f("turtleAngle", s.turtleAngle);
    f("turnCos", s.turnCos);
    f("turnSinOverAspect", s.turnSinOverAspect);
    f("turnSinByAspect", s.turnSinByAspect);
}

template <class F>
void eachField(F& f, const TypedCell& c) {
    static_assert(state_fields::memberCount<TypedCell>() == 2);
    f("row", c.row);
    f("column", c.column);
}

template <class F>
void eachField(F& f, const LineInput& l) {
    static_assert(state_fields::memberCount<LineInput>() == 8);
    f("waiting", l.waiting);
    f("line", l.line);
    f("cells", l.cells);
    f("markShown", l.markShown);
    f("markRow", l.markRow);
    f("markColumn", l.markColumn);
    f("markBarTop", l.markBarTop);
    f("markCovers", l.markCovers);
}

template <class F>
void eachField(F& f, const TimerState& t) {
    static_assert(state_fields::memberCount<TimerState>() == 4);
    f("event", t.event);
    f("intervalTicks", t.intervalTicks);
    f("armedAtTick", t.armedAtTick);
    f("handlerSet", static_cast<bool>(t.handler));  // code, not data: only whether there is one
}

template <class F>
void eachField(F& f, const SoundEntry& e) {
    static_assert(state_fields::memberCount<SoundEntry>() == 3);
    f("frequency", e.frequency);
    f("ticks", e.ticks);
    f("isNote", e.isNote);
}

template <class F>
void eachField(F& f, const QueuedSound& s) {
    static_assert(state_fields::memberCount<QueuedSound>() == 2);
    f("entry", s.entry);
    f("startTick", s.startTick);
}

// The sounds in order, not the ring's slots: where the ring starts does not
// change what plays.
template <class F>
void eachField(F& f, const SoundQueue& q) {
    // Four members but two names: slots, head and count go out together as "sounds", whose length
    // is count.
    static_assert(state_fields::memberCount<SoundQueue>() == 4);
    // The list is a temporary that lasts until this call returns, so a sink must not keep
    // references into it.
    f("sounds", state_fields::queuedSounds(q));
    f("endTick", q.endTick);
}

template <class F>
void eachField(F& f, const MusicSettings& m) {
    static_assert(state_fields::memberCount<MusicSettings>() == 4);
    f("tempo", m.tempo);
    f("octave", m.octave);
    f("defaultLength", m.defaultLength);
    f("articulation", m.articulation);
}

template <class F>
void eachField(F& f, const Work& w) {
    static_assert(state_fields::memberCount<Work>() == 7);
    f("pixels", w.pixels);
    f("glyphs", w.glyphs);
    f("scrolledBytes", w.scrolledBytes);
    f("keyPolls", w.keyPolls);
    f("turtleCommands", w.turtleCommands);
    f("strokePixels", w.strokePixels);
    f("delayPasses", w.delayPasses);
}

template <class F>
void eachField(F& f, const ModelClock& c) {
    static_assert(state_fields::memberCount<ModelClock>() == 2);
    f("nanoseconds", c.nanoseconds);
    f("pending", c.pending);
}

// The whole state: its parts, each a top-level name.
template <class F>
void eachField(F& f, const GameState& s) {
    // Three assertions, because this function reaches through two nested records: GameRecords
    // gives the first 10 names and PresentationState the other 9. The two records are not entered
    // themselves, so their members stand side by side as 19 top-level parts.
    static_assert(state_fields::memberCount<GameState>() == 2);
    static_assert(state_fields::memberCount<GameRecords>() == 10);
    static_assert(state_fields::memberCount<PresentationState>() == 9);
    const GameRecords& g = s.records;
    const PresentationState& p = s.presentation;
    f("settings", g.settings);
    f("match", g.match);
    f("round", g.round);
    f("opponent", g.opponent);
    f("scenery", g.scenery);
    f("menu", g.menu);
    f("tournamentWin", g.tournamentWin);
    f("calibrationCount", g.calibrationCount);
    f("counters", g.counters);
    f("flow", g.flow);
    f("screen", p.screen);
    f("picture", p.pixels);
    f("lineInput", p.lineInput);
    f("typeAhead", p.typeAhead);
    f("random", p.random);
    f("timer", p.timer);
    f("soundQueue", p.soundQueue);
    f("music", p.music);
    f("clock", p.clock);
}

// Hands every part of the state, then every field within it, to the sink.
template <class Sink>
void walkState(Sink& sink, const GameState& state) {
    FieldWalk<Sink> walk(sink);
    // Called directly and not through the walk's call operator, so no enter or leave surrounds the
    // state as a whole: the first call a sink gets is enter("settings").
    eachField(walk, state);
}

}  // namespace shootz

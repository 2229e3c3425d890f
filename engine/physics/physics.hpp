#pragma once
// Overlap reports between box colliders, once per physics step: begin when a pair starts to
// overlap, stay on every later step while it does, end when it stops. Both colliders of a pair
// hear each report, through every component of their objects. A collider switched off (disabled,
// its object deactivated or destroyed) ends its overlaps on the next physics phase, or at once when
// destroyed, so overlap counts kept by components stay right.
//
// Reports come in a stable order, the same in every run: pairs are ordered by the order in which
// their colliders were registered (never by address), ends first, then begins, then stays.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/input.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Collider;
class World;

class Physics {
public:
    explicit Physics(World& world) : m_world(world) {}

    void add(Collider* c);
    void remove(Collider* c);  // reports end for its overlaps first
    // A collider stopped taking part: its overlaps end on the next physics phase.
    void mark_dirty() { m_dirty = true; }

    // Ends overlaps of colliders that are no longer live (runs every frame, steps or not).
    void flush_ended();
    // One physics step: detection and reports.
    void step();

    // The topmost tappable collider at a world point, or nullptr.
    Collider* hit(Vec2 world) const;
    std::size_t overlap_count() const { return m_pairs.size(); }
    // While a whole scene is torn down nobody hears of its overlaps ending.
    void set_silent(bool silent) { m_silent = silent; }

private:
    // An overlapping pair, the earlier-registered collider first, ordered by registration.
    struct Pair {
        std::uint64_t first_serial, second_serial;
        Collider* first;
        Collider* second;
        bool operator<(const Pair& o) const {
            return first_serial != o.first_serial ? first_serial < o.first_serial : second_serial < o.second_serial;
        }
    };
    void report_end(const Pair& p);
    void report_stays();
    // The pairs found by the last detection still hold: no collider, flag, object or transform
    // changed since (the engine's change counters).
    bool unchanged_since_detection() const;

    World& m_world;
    std::vector<Collider*> m_colliders;  // in the order they were added
    std::vector<std::uint64_t> m_serials;  // beside m_colliders: each one's registration number
    std::uint64_t m_next_serial = 0;
    std::vector<Pair> m_pairs;  // current overlaps, sorted
    // Buffers of a step, kept so that a steady step allocates nothing.
    std::vector<std::pair<std::uint64_t, Collider*>> m_live;
    std::vector<Rect> m_boxes;
    std::vector<Pair> m_now, m_begun, m_stayed, m_ended;
    bool m_dirty = false;
    bool m_silent = false;
    bool m_detected = false;  // m_pairs are the last detection's, as of these versions
    std::uint64_t m_detected_structure = 0, m_detected_transforms = 0;
};

// Taps that no screen control took go to the topmost tappable collider under them.
class WorldTapLayer : public TapLayer {
public:
    explicit WorldTapLayer(World& world) : m_world(world) {}
    bool tap(Vec2 screen) override;
    bool screen_point_of(const GameObject& object, Vec2* out) const override;

private:
    World& m_world;
};

}  // namespace engine

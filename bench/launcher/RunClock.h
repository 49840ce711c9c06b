#pragma once
// The clock of one run: the requests the demo site receives while a program starts, timed from
// the program's start as they arrive on the server's threads.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vantel::bench::startup {

using Clock = std::chrono::steady_clock;

// Milliseconds from a run's start to the first request for each path of interest.
struct Marks {
    std::optional<double> page, styleSheet, loaded, config, signature;
    // Of a hand-over run: the page's mark as it goes to the game address, and the game page.
    std::optional<double> navigate, game;
    // Not a request: read from the launcher's start-up trace once its run is over.
    std::optional<double> panelPainted;
};

// The requests of the run under way, timed as they arrive on the server's threads.
//
// The launcher's built-in site is a fixed address, so launchers and tests run elsewhere on the
// machine come to this server while the benchmark holds it, and a demo server built before
// taken ports were refused could even share the port. Requests that cannot be the run's own
// program's mark the run as disturbed, to be repeated: any request between runs, a second
// request for the page, its style sheet, the marker, the hand-over's mark or the game page,
// and any agent other than the web engine's or, for the mirror's files, the launcher's own.
// One exception: once the page has gone on to the game address, the launcher's login page goes
// back to its address, which asks for the page once more (and, redirected, for the hand-over
// page, which is not watched for that reason), before or after the game page.
class RunClock {
public:
    void begin(const std::vector<std::string>& ownAgents);

    // The program has done what is measured; what it asks for from now on is still its own.
    void end();

    // The program and its helpers are gone: any request from now on comes from elsewhere.
    void idle();

    // One line of the demo server's log: "GET <target> HTTP/1.x agent="..."".
    void request(const std::string& line);

    // True once the marks show what reached holds; false when the wait ran out first.
    template <typename Reached> bool waitFor(std::chrono::milliseconds wait, Reached reached) {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, wait, [&] { return reached(m_marks); });
    }

    Marks marks() const;
    std::vector<std::string> requests() const;

    // Requests that were not a run's own since the last call: those of the run just ended and
    // those that came between it and the run before.
    std::vector<std::string> takeForeign();

private:
    enum class State { Idle, Running, Ending };

    // Marks the first request for a path the run watches; false when the request cannot be
    // the run's own program's. Called with m_lock held.
    bool mark(const std::string& path, const std::string& agent, double ms);

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    Clock::time_point m_start;
    Marks m_marks;
    bool m_pageAgain = false; // the page asked for again after the hand-over's mark
    std::vector<std::string> m_requests;
    std::vector<std::string> m_foreign;
    std::vector<std::string> m_ownAgents;
    State m_state = State::Idle;
};

} // namespace vantel::bench::startup

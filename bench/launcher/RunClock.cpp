/*
 * Times each request line the demo server logs from the start of the current run, and sorts it
 * into the run's own marks or the foreign list. begin resets the marks and the request log and
 * switches to Running. end drops every later line, and idle files every later line as foreign.
 * request runs on the server's threads: it logs the line, parses its path and agent, and passes
 * them to mark under the same lock, then wakes any waitFor caller. marks, requests and takeForeign
 * read this shared state under that lock.
 */
#include "RunClock.h"

#include "SitePaths.h"

#include <algorithm>
#include <utility>

namespace vantel::bench::startup {

namespace {

struct PathAndAgent {
    std::string path; // without the query
    std::string agent;
};

// The path and agent of a log line "GET <target> HTTP/1.x agent="..."", nothing when the line
// has another form.
std::optional<PathAndAgent> ReadLogLine(const std::string& line) {
    // The target lies between the first and second space. With no first space, to stays npos and
    // the check below rejects the line. For example, GET /a?b=1 HTTP/1.1 agent="X" gives path /a
    // and agent X.
    const size_t from = line.find(' ');
    const size_t to = from == std::string::npos ? from : line.find(' ', from + 1);
    const size_t agentAt = line.find(" agent=\"");
    if (to == std::string::npos || agentAt == std::string::npos)
        return std::nullopt;
    std::string path = line.substr(from + 1, to - from - 1);
    // With no '?', find returns npos and substr keeps the whole path.
    path = path.substr(0, path.find('?'));
    // 8 is the length of ` agent="`, so the agent starts right after the opening quote.
    std::string agent = line.substr(agentAt + 8);
    if (!agent.empty() && agent.back() == '"')
        agent.pop_back();
    return PathAndAgent{std::move(path), std::move(agent)};
}

} // namespace

void RunClock::begin(const std::vector<std::string>& ownAgents) {
    std::lock_guard lock(m_lock);
    m_start = Clock::now();
    m_marks = {};
    m_pageAgain = false;
    m_requests.clear();
    m_ownAgents = ownAgents;
    m_state = State::Running;
}

void RunClock::end() {
    std::lock_guard lock(m_lock);
    m_state = State::Ending;
}

void RunClock::idle() {
    std::lock_guard lock(m_lock);
    m_state = State::Idle;
}

void RunClock::request(const std::string& line) {
    // Read before taking the lock, so waiting for the lock does not add to the measured time.
    const Clock::time_point now = Clock::now();
    std::lock_guard lock(m_lock);
    if (m_state == State::Ending)
        return;
    if (m_state == State::Idle) {
        m_foreign.push_back("between runs: " + line);
        return;
    }
    const double ms = std::chrono::duration<double, std::milli>(now - m_start).count();
    // Only this log truncates to whole milliseconds; the marks keep the fraction.
    m_requests.push_back(std::to_string(static_cast<long>(ms)) + " ms  " + line);
    const std::optional<PathAndAgent> request = ReadLogLine(line);
    if (!request) {
        m_foreign.push_back(line);
        return;
    }
    if (!mark(request->path, request->agent, ms))
        m_foreign.push_back(line);
    // Notifies even when no mark changed; waitFor checks its predicate again on each wake.
    m_changed.notify_all();
}

bool RunClock::mark(const std::string& path, const std::string& agent, double ms) {
    // A request counts as own only when its agent contains QtWebEngine/. The mirror branch below
    // makes listed agents own instead.
    const bool browser = agent.find("QtWebEngine/") != std::string::npos;
    bool own = browser;
    // A second request for a watched path keeps the first time and makes the request foreign.
    auto first = [&](std::optional<double>& slot) {
        if (slot)
            own = false;
        else
            slot = ms;
    };
    // Once both page and navigate are set, one more page request is let through without touching
    // the marks. A third one reaches first(), and since page is already set it is foreign.
    if (path == kPagePath && m_marks.page && m_marks.navigate && !m_pageAgain)
        m_pageAgain = true;
    else if (path == kPagePath)
        first(m_marks.page);
    else if (path == kNavigateMarkPath)
        first(m_marks.navigate);
    else if (path == kGamePath)
        first(m_marks.game);
    else if (path == kStyleSheetPath)
        first(m_marks.styleSheet);
    else if (path == kMarkerPath)
        first(m_marks.loaded);
    else if (path.starts_with(kMirrorPrefix) &&
             std::find(m_ownAgents.begin(), m_ownAgents.end(), agent) != m_ownAgents.end()) {
        // The document, its signature, and the document again from the next mirror.
        own = true;
        // Config and signature keep their first time. Repeat fetches, such as from the next
        // mirror, still count as own.
        if (path == kConfigPath && !m_marks.config)
            m_marks.config = ms;
        if (path == kSignaturePath && !m_marks.signature)
            m_marks.signature = ms;
    }
    // Paths outside the watched ones are own exactly when the agent is the web engine's.
    return own;
}

Marks RunClock::marks() const {
    std::lock_guard lock(m_lock);
    return m_marks;
}

std::vector<std::string> RunClock::requests() const {
    std::lock_guard lock(m_lock);
    return m_requests;
}

std::vector<std::string> RunClock::takeForeign() {
    std::lock_guard lock(m_lock);
    // begin does not clear this list, so lines pile up across runs until taken here.
    return std::exchange(m_foreign, {});
}

} // namespace vantel::bench::startup

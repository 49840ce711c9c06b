#include "net/TransferPace.h"

namespace vantel {

TransferPace::TransferPace(std::chrono::milliseconds firstByteBound, long minRate,
                           std::chrono::milliseconds window)
    : m_firstByteBound(firstByteBound), m_minRate(minRate), m_window(window) {}

void TransferPace::connected(Clock::time_point now) {
    m_waitingSince = now;
    m_flowing = false;
    m_atConnect = m_total;
    m_samples.clear();
}

void TransferPace::received(Clock::time_point now, uint64_t total) {
    m_total = total;
    if (!m_waitingSince)
        m_waitingSince = now; // bytes before the connection was noticed: it was made
    if (!m_flowing && total > m_atConnect) {
        m_flowing = true;
        m_samples.clear();
        m_samples.emplace_back(now, m_atConnect);
    }
}

TransferPace::Verdict TransferPace::verdict(Clock::time_point now) {
    if (!m_waitingSince)
        return Verdict::Going;
    if (!m_flowing)
        return now - *m_waitingSince > m_firstByteBound ? Verdict::NoFirstByte : Verdict::Going;
    if (m_minRate <= 0 || m_window <= std::chrono::milliseconds(0))
        return Verdict::Going;
    // A busy transfer is asked many times a second: samples closer than a fiftieth of the
    // window add nothing but memory, so the newest one moves forward instead.
    if (m_samples.size() >= 2 && now - m_samples[m_samples.size() - 2].first < m_window / 50)
        m_samples.back() = {now, m_total};
    else
        m_samples.emplace_back(now, m_total);
    const auto windowStart = now - m_window;
    // Drop what lies wholly before the window, keeping one sample at or before its start.
    while (m_samples.size() > 1 && m_samples[1].first <= windowStart)
        m_samples.pop_front();
    if (m_samples.front().first > windowStart)
        return Verdict::Going; // the bytes have not flowed for a whole window yet
    const uint64_t brought = m_total - m_samples.front().second;
    const auto windowMs = uint64_t(m_window.count());
    // minRate bytes per second over the window, in whole bytes: rate * ms / 1000.
    const uint64_t needed = (uint64_t(m_minRate) * windowMs + 999) / 1000;
    return brought < needed ? Verdict::TooSlow : Verdict::Going;
}

} // namespace vantel

#pragma once
// Message boxes would block a test: while a recorder lives, every box the code under test asks
// for is kept here and answered at once. One recorder at a time; its end restores the real box.
#include "platform/MessageBox.h"

#include <cstddef>
#include <vector>

namespace vantel::test {

class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(MessageAnswer firstAnswer = MessageAnswer::Ok);
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    // The boxes asked for so far, first to last.
    std::size_t size() const { return m_boxes.size(); }
    bool empty() const { return m_boxes.empty(); }
    const MessageBoxRequest& operator[](std::size_t i) const { return m_boxes[i]; }
    auto begin() const { return m_boxes.begin(); }
    auto end() const { return m_boxes.end(); }

    // What the next box is answered.
    MessageAnswer answer;

private:
    std::vector<MessageBoxRequest> m_boxes;
};

} // namespace vantel::test

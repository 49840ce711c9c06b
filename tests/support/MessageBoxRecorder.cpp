/*
 * Installs a responder that records each request and returns the current answer; the destructor
 * clears it with an empty responder.
 */
#include "MessageBoxRecorder.h"

namespace vantel::test {

MessageBoxRecorder::MessageBoxRecorder(MessageAnswer firstAnswer) : answer(firstAnswer) {
    SetMessageBoxResponder([this](const MessageBoxRequest& request) {
        m_boxes.push_back(request);
        return answer;
    });
}

MessageBoxRecorder::~MessageBoxRecorder() {
    SetMessageBoxResponder({});
}

} // namespace vantel::test

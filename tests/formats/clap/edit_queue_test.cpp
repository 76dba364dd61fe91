// The edit queue when the host takes nothing for longer than the ring holds:
// the host still hears every gesture's begin, its latest value and its end,
// in that order.
#include <gtest/gtest.h>

#include <string>

#include "formats/clap/edit_queue.h"

namespace {

std::string drain(EditQueue& queue) {
    std::string out;
    EditEvent e;
    while (queue.peek(&e)) {
        out += e.kind == EditEvent::kBegin ? "b" : e.kind == EditEvent::kEnd ? "e" : std::to_string(int(e.value));
        out += ' ';
        queue.pop();
    }
    return out;
}

TEST(EditQueue, InOrderWhileThereIsRoom) {
    EditQueue queue;
    queue.pushBegin();
    queue.pushValue(1);
    queue.pushValue(2);
    queue.pushEnd();
    EXPECT_EQ(drain(queue), "b 1 2 e ");
    EXPECT_FALSE(queue.pending());
}

TEST(EditQueue, OverflowKeepsTheLatestValueAndTheGestureBounds) {
    EditQueue queue;
    queue.pushBegin();
    for (int v = 0; v < 1000; ++v) queue.pushValue(static_cast<float>(v));
    queue.pushEnd();
    // A second gesture while still full joins the first.
    queue.pushBegin();
    queue.pushValue(5000);
    queue.pushEnd();
    EXPECT_TRUE(queue.holdsBack());

    std::string first;
    EditEvent e;
    size_t taken = 0;
    while (queue.peek(&e)) {
        ++taken;
        queue.pop();
    }
    EXPECT_EQ(taken, EditQueue::kCapacity);
    queue.releaseHeld();
    EXPECT_EQ(drain(queue), "5000 e ");
    EXPECT_FALSE(queue.pending());

    // A gesture that begins while full begins when there is room again.
    for (size_t k = 0; k < EditQueue::kCapacity; ++k) queue.pushValue(1);
    queue.pushBegin();
    queue.pushValue(7);
    while (queue.peek(&e)) queue.pop();
    queue.pushEnd();
    EXPECT_EQ(drain(queue), "b 7 e ");
}

}  // namespace

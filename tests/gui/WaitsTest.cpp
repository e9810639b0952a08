// The test support's own waits: what they call quiet must hold for what the tests check next.
#include "tests/support/gui/Waits.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <wx/frame.h>

namespace {

// A control that the toolkit animates asks its frame clock for one frame after another, outside
// wx's queue: a wait for quiet ends only after the last of them.
TEST(Waits, PumpPendingWaitsForTheFramesTheToolkitRuns) {
    using TickCallback = int (*)(void*, void*, void*);
    using AddTick = unsigned (*)(void*, TickCallback, void*, void*);
    const auto addTick = reinterpret_cast<AddTick>(dlsym(RTLD_DEFAULT, "gtk_widget_add_tick_callback"));
    ASSERT_TRUE(addTick);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Frames");
    ASSERT_TRUE(ShowAndWait(frame));
    PumpPending();
    struct Animation {
        int framesLeft = 12; // some 200 ms at 60 frames a second
    } animation;
    const TickCallback tick = [](void*, void*, void* data) -> int {
        auto* a = static_cast<Animation*>(data);
        return --a->framesLeft > 0 ? 1 : 0; // 0: no further frame
    };
    ASSERT_NE(addTick(frame->GetHandle(), tick, &animation, nullptr), 0u);
    EXPECT_TRUE(PumpPending());
    EXPECT_EQ(animation.framesLeft, 0) << "called quiet while the toolkit still ran frames";
    frame->Destroy();
}

} // namespace

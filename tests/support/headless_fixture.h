#pragma once
// A fresh game, as at program start, on the headless host for each test.
#include <gtest/gtest.h>

#include "flow/calibration.h"
#include "play/counters.h"
#include "play/records.h"
#include "presentation/headless/headless_platform.h"
#include "presentation/presentation.h"
#include "state/game_state.h"

namespace shootz::testing {

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        installPlatform(&host);
        resetGameState();
    }
    void TearDown() override { installPlatform(nullptr); }

    // Queues keystrokes for the program to read.
    void type(const std::string& text) {
        for (char c : text) typeKeystroke(std::string(1, c));
    }

    HeadlessPlatform host;
};

}  // namespace shootz::testing

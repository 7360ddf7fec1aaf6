#pragma once
// A fresh presentation layer on the headless host for each test.
#include <gtest/gtest.h>

#include "flow/calibration.h"
#include "play/counters.h"
#include "play/records.h"
#include "presentation/headless/headless_platform.h"
#include "presentation/presentation.h"

namespace shootz::testing {

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        installPlatform(&host);
        resetPresentation();
        resetGameState();
        calibrationCount = 0;
        playCounters = PlayCounters{};
    }
    void TearDown() override { installPlatform(nullptr); }

    // Queues keystrokes for the program to read.
    void type(const std::string& text) {
        for (char c : text) typeKeystroke(std::string(1, c));
    }

    HeadlessPlatform host;
};

}  // namespace shootz::testing

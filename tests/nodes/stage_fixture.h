// A fixture for testing one stage of the node builder on hand-made tables:
// every table starts empty, and the services print into `ui.text`.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "nodes/services.h"
#include "nodes/tables.h"
#include "tests/nodes/scripted_front_end.h"

class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetNodeTables();
        resetServices();
        frontEnd = &ui;
    }
    void TearDown() override {
        resetNodeTables();
        resetServices();
    }
    // Adds a linedef between two new vertexes, with the given sidedefs facing
    // sectors (-1: no such side); returns its index.
    int32_t addLine(Vertex from, Vertex to, int16_t rightSector, int16_t leftSector = -1) {
        const auto v = static_cast<int16_t>(vertexes.size());
        vertexes.push_back(from);
        vertexes.push_back(to);
        auto side = [](int16_t sector) -> int16_t {
            if (sector < 0) return -1;
            sidedefs.push_back(sidedefFacing(sector));
            return static_cast<int16_t>(sidedefs.size() - 1);
        };
        const int16_t right = side(rightSector);
        const int16_t left = side(leftSector);
        linedefs.push_back({v, static_cast<int16_t>(v + 1), 0, 0, 0, right, left});
        return static_cast<int32_t>(linedefs.size() - 1);
    }
    Vertex vertexOf(int32_t index) const { return vertexes[static_cast<size_t>(index)]; }

    ScriptedFrontEnd ui;
};

inline bool operator==(const Vertex& a, const Vertex& b) { return a.x == b.x && a.y == b.y; }

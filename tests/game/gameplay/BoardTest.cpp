// The water rule on small boards, without a scene.
#include "game/gameplay/Board.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using Kind = Board::Kind;

// Two taps, two targets, and a four-way cross in the middle.
struct Small {
    // Declared first, because members are initialised in this order and each pipe below is added
    // to it. The ports become tapA 0, tapB 1, tubA 2, tubB 3 and cross 4 to 7.
    Board board;
    Board::Pipe tapA = board.AddPipe(Kind::Tap, 1), tapB = board.AddPipe(Kind::Tap, 1);
    Board::Pipe tubA = board.AddPipe(Kind::Target, 1), tubB = board.AddPipe(Kind::Target, 1);
    Board::Pipe cross = board.AddPipe(Kind::Pipe, 4);
    Board::Port Of(Board::Pipe pipe, int index = 0) const { return board.PortOf(pipe, index); }
};

TEST(Board, PortsAreNumberedPipeByPipeAndKnowTheirPipe) {
    Small s;
    EXPECT_EQ(s.board.PortCount(), 8);
    EXPECT_EQ(s.Of(s.cross, 0), 4);
    EXPECT_EQ(s.board.PipeOf(7), s.cross);
    EXPECT_EQ(s.board.PortsOfKind(Kind::Target), (std::vector<Board::Port>{2, 3}));
}

TEST(Board, APortTakesOneLineAndTheNewestLineIsTakenBackFirst) {
    Small s;
    EXPECT_TRUE(s.board.Join(s.Of(s.tapA), s.Of(s.tubA)));
    EXPECT_FALSE(s.board.Join(s.Of(s.tubA), s.Of(s.tubB))) << "the tub already has its line";
    EXPECT_FALSE(s.board.Join(s.Of(s.tubB), s.Of(s.tubB)));
    EXPECT_FALSE(s.board.Join(s.Of(s.tubB), 99));
    EXPECT_TRUE(s.board.Join(s.Of(s.tapB), s.Of(s.tubB)));
    // Of five attempts two count. A taken port, a port joined to itself and a number past the last
    // port are refused without adding a line.
    ASSERT_EQ(s.board.Lines().size(), 2u);
    // Frees both ends of the newest line, tapB and tubB, and leaves the older one alone. Once no
    // line is left it returns false.
    EXPECT_TRUE(s.board.TakeBack());
    EXPECT_TRUE(s.board.IsFree(s.Of(s.tapB)));
    EXPECT_TRUE(s.board.IsFree(s.Of(s.tubB)));
    EXPECT_FALSE(s.board.IsFree(s.Of(s.tapA)));
    EXPECT_TRUE(s.board.TakeBack());
    EXPECT_FALSE(s.board.TakeBack());
}

// Which lines make the water run, win, and leave which targets dry.
TEST(Board, TheFloodReachesTargetsAlongLinesBothWaysAndThroughPipes) {
    struct Line {
        std::string from, to;
    };
    struct Case {
        const char* what;
        std::vector<Line> lines;
        // The two flags agree in each row here, because no row joins all ports without winning.
        // The test with the loop on the tee shows them apart.
        bool runs, won;
        // Listed in port order, tubA before tubB, since the vectors are compared element by
        // element.
        std::vector<std::string> dry;
    };
    const std::vector<Case> cases = {
        {"nothing drawn", {}, false, false, {"tubA", "tubB"}},
        {"each tap to its tub", {{"tapA", "tubA"}, {"tapB", "tubB"}}, true, true, {}},
        {"drawn from the targets to the taps", {{"tubA", "tapA"}, {"tubB", "tapB"}}, true, true, {}},
        {"through the cross, spare ports free", {{"tapA", "cross/0"}, {"cross/1", "tubA"}, {"cross/2", "tubB"}},
         true, true, {}},
        // The water must run while a port is still free: only the reverse direction of both lines
        // carries it from the tap through the cross to the tub.
        {"target to cross and cross to tap, a port still free",
         {{"tubA", "cross/3"}, {"cross/2", "tapA"}, {"tubB", "tapB"}}, true, true, {}},
        {"one tub fed, ports still free", {{"tapA", "tubA"}}, false, false, {"tubB"}},
        {"taps joined, tubs joined", {{"tapA", "tapB"}, {"tubA", "tubB"}}, false, false, {"tubA", "tubB"}},
        {"two taps share the cross", {{"tapA", "cross/0"}, {"cross/1", "tubA"}, {"tapB", "cross/2"},
                                           {"cross/3", "tubB"}}, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs a fresh board, as joined ports would stay taken.
        Small s;
        // Turns a name into a port: tapA means its port 0, and cross/2 means index 2 of the cross,
        // which is port 6 of the board. A name that is none of the taps or tubs falls through to
        // the cross.
        auto port = [&](const std::string& name) {
            const std::string pipe = name.substr(0, name.find('/'));
            const int index = name.find('/') == std::string::npos ? 0 : std::stoi(name.substr(name.find('/') + 1));
            const Board::Pipe p = pipe == "tapA" ? s.tapA : pipe == "tapB" ? s.tapB : pipe == "tubA" ? s.tubA
                                : pipe == "tubB" ? s.tubB : s.cross;
            return s.Of(p, index);
        };
        for (const Line& line : c.lines) ASSERT_TRUE(s.board.Join(port(line.from), port(line.to)));
        EXPECT_EQ(s.board.WaterRuns(), c.runs);
        EXPECT_EQ(s.board.IsWon(), c.won);
        std::vector<Board::Port> dry;
        for (const std::string& name : c.dry) dry.push_back(port(name));
        EXPECT_EQ(s.board.DryTargets(), dry);
    }
}

TEST(Board, AllPortsJoinedRunsTheWaterEvenWhenItLoses) {
    Board board;
    Board::Pipe tap = board.AddPipe(Kind::Tap, 1), other = board.AddPipe(Kind::Tap, 1);
    Board::Pipe tub = board.AddPipe(Kind::Target, 1), tee = board.AddPipe(Kind::Pipe, 3);
    ASSERT_TRUE(board.Join(board.PortOf(tap, 0), board.PortOf(other, 0)));
    ASSERT_TRUE(board.Join(board.PortOf(tub, 0), board.PortOf(tee, 0)));
    // Two tee ports are still free and the tub is dry, so neither a full board nor a win starts
    // the water.
    EXPECT_FALSE(board.WaterRuns());
    ASSERT_TRUE(board.Join(board.PortOf(tee, 1), board.PortOf(tee, 2)));   // a loop on the tee
    EXPECT_TRUE(board.AllPortsJoined());
    EXPECT_TRUE(board.WaterRuns());
    // The taps feed only each other, and the tub hangs on a tee that no tap reaches.
    EXPECT_FALSE(board.IsWon());
}

// The step-by-step pour of the scene: each line carries water once, the way water runs along it,
// and a pipe passes water on through all its ports.
TEST(Board, APourRunsEachLineOnceInTheWayTheWaterGoes) {
    Small s;
    ASSERT_TRUE(s.board.Join(s.Of(s.cross, 1), s.Of(s.tapA)));   // drawn towards the tap
    ASSERT_TRUE(s.board.Join(s.Of(s.cross, 2), s.Of(s.tubA)));
    ASSERT_TRUE(s.board.Join(s.Of(s.tapB), s.Of(s.tubB)));
    Board::Pour pour(s.board);
    const auto runs = pour.Enter(s.Of(s.tapA));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].line, 0);
    EXPECT_EQ(runs[0].to, s.Of(s.cross, 1));
    EXPECT_TRUE(runs[0].reverse);
    EXPECT_TRUE(pour.Enter(s.Of(s.tapA)).empty()) << "a port takes water once";
    EXPECT_FALSE(pour.AllTargetsWet());

    const auto next = pour.Reach(s.Of(s.cross, 1));
    EXPECT_EQ(next, (std::vector<Board::Port>{4, 5, 6, 7}));
    for (Board::Port p : next) {
        for (const auto& run : pour.Enter(p)) {
            EXPECT_EQ(run.line, 1) << "the line it came along does not run again";
            EXPECT_FALSE(run.reverse);
            EXPECT_TRUE(pour.Reach(run.to).empty()) << "a target only fills";
        }
    }
    EXPECT_TRUE(pour.HasWater(s.Of(s.tubA)));
    EXPECT_FALSE(pour.HasWater(s.Of(s.tubB)));
    // The line from tapB does not touch the cross, so tubB stays dry until this tap is entered
    // too.
    for (const auto& run : pour.Enter(s.Of(s.tapB))) pour.Reach(run.to);
    EXPECT_TRUE(pour.AllTargetsWet());
}
}  // namespace

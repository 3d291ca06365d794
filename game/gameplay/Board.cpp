/*
 * Keeps pipes, ports and lines as plain indices and works out where water gets to. AddPipe numbers
 * the ports, Join and TakeBack change the lines, and joined_ must agree with lines_ after each
 * change. Flood runs a fresh Pour from every tap, and DryTargets and IsWon read its result, so no
 * water state is kept between calls.
 */
#include "game/gameplay/Board.h"

#include <algorithm>

Board::Pipe Board::AddPipe(Kind kind, int portCount) {
    const Pipe pipe = PipeCount();
    // The first port is the port count before this pipe's ports are added: a tap with one port and
    // then a pipe with two start at 0 and 1.
    pipes_.push_back({kind, PortCount(), std::max(0, portCount)});
    for (int i = 0; i < portCount; ++i) {
        ports_.push_back(pipe);
        joined_.push_back(false);
    }
    return pipe;
}

std::vector<Board::Port> Board::PortsOfKind(Kind kind) const {
    std::vector<Port> out;
    for (const PipeInfo& pipe : pipes_)
        if (pipe.kind == kind)
            for (int i = 0; i < pipe.count; ++i) out.push_back(pipe.first + i);
    return out;
}

bool Board::IsFree(Port port) const { return port >= 0 && port < PortCount() && !joined_[port]; }

bool Board::Join(Port from, Port to) {
    // IsFree also checks the range, so a port number off the board is refused before it indexes
    // joined_.
    if (from == to || !IsFree(from) || !IsFree(to)) return false;
    joined_[from] = joined_[to] = true;
    lines_.push_back({from, to});
    return true;
}

bool Board::TakeBack() {
    if (lines_.empty()) return false;
    joined_[lines_.back().from] = joined_[lines_.back().to] = false;
    lines_.pop_back();
    return true;
}

void Board::ClearLines() {
    lines_.clear();
    std::fill(joined_.begin(), joined_.end(), false);
}

// A board without ports counts as fully joined.
bool Board::AllPortsJoined() const { return std::all_of(joined_.begin(), joined_.end(), [](bool j) { return j; }); }

// Goes depth first along the lines. It ends even on a ring of pipes, because Enter gives no runs
// for a port that already has water.
void Board::Spread(Pour& pour, Port port) const {
    for (const Pour::Run& run : pour.Enter(port))
        for (Port next : pour.Reach(run.to)) Spread(pour, next);
}

std::vector<bool> Board::Flood() const {
    Pour pour(*this);
    for (Port tap : PortsOfKind(Kind::Tap)) Spread(pour, tap);
    std::vector<bool> water(PortCount());
    for (Port p = 0; p < PortCount(); ++p) water[p] = pour.HasWater(p);
    return water;
}

std::vector<Board::Port> Board::DryTargets() const {
    const std::vector<bool> water = Flood();
    std::vector<Port> dry;
    for (Port target : PortsOfKind(Kind::Target))
        if (!water[target]) dry.push_back(target);
    return dry;
}

bool Board::IsWon() const { return DryTargets().empty(); }

// ---- pour

Board::Pour::Pour(const Board& board)
    : board_(board), water_(board.PortCount(), false), ran_(board.Lines().size(), false) {}

std::vector<Board::Pour::Run> Board::Pour::Enter(Port port) {
    std::vector<Run> runs;
    if (water_[port]) return runs;
    water_[port] = true;
    const std::vector<Line>& lines = board_.Lines();
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        if (ran_[i]) continue;
        if (lines[i].from == port)
            runs.push_back({i, port, lines[i].to, false});
        else if (lines[i].to == port)   // lines carry water both ways
            runs.push_back({i, port, lines[i].from, true});
        else
            continue;
        // Marked at once so that the water does not run back along the line when it enters the far
        // port.
        ran_[i] = true;
    }
    return runs;
}

std::vector<Board::Port> Board::Pour::Reach(Port port) {
    const Pipe pipe = board_.PipeOf(port);
    if (board_.PortCountOf(pipe) == 1) {
        water_[port] = true;   // a tap or a target has been reached
        return {};
    }
    std::vector<Port> next;
    for (int i = 0; i < board_.PortCountOf(pipe); ++i) next.push_back(board_.PortOf(pipe, i));
    return next;
}

bool Board::Pour::AllTargetsWet() const {
    for (Port target : board_.PortsOfKind(Kind::Target))
        if (!water_[target]) return false;
    return true;
}

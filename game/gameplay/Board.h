#pragma once
// The water rule of a board, with no nodes and no engine: pipes and their ports, the lines drawn
// between ports, and the flood from the taps. The game scene, the level proofs and the level editor
// share it.
//
//   Board board;
//   Board::Pipe tap = board.AddPipe(Board::Kind::Tap, 1), tub = board.AddPipe(Board::Kind::Target, 1);
//   board.Join(board.PortOf(tub, 0), board.PortOf(tap, 0));   // lines carry water both ways
//   board.IsWon();                                            // true
//
// Water that enters a pipe at one port leaves through all its other ports; a pipe with one port is
// a tap or a target, where water stops. A port takes at most one line.
#include <vector>

class Board {
public:
    enum class Kind { Tap, Target, Pipe };
    using Pipe = int;   // in the order added
    using Port = int;   // in the order added, each pipe's ports together

    struct Line {
        Port from, to;   // where it was started, where it ended
    };

    // Adds a pipe with `portCount` ports; its ports are numbered on from the last pipe's.
    Pipe AddPipe(Kind kind, int portCount);
    Port PortOf(Pipe pipe, int index) const { return pipes_[pipe].first + index; }
    Pipe PipeOf(Port port) const { return ports_[port]; }
    Kind KindOf(Pipe pipe) const { return pipes_[pipe].kind; }
    int PortCountOf(Pipe pipe) const { return pipes_[pipe].count; }
    int PortCount() const { return static_cast<int>(ports_.size()); }
    int PipeCount() const { return static_cast<int>(pipes_.size()); }
    // The ports of every pipe of this kind, in the order added.
    std::vector<Port> PortsOfKind(Kind kind) const;

    // A new line between two free ports of the board (false, and no line, otherwise).
    bool Join(Port from, Port to);
    // Takes the newest line back; false when there is none.
    bool TakeBack();
    void ClearLines();
    const std::vector<Line>& Lines() const { return lines_; }
    bool IsFree(Port port) const;
    bool AllPortsJoined() const;

    // Where the water from every tap reaches, one flag a port.
    std::vector<bool> Flood() const;
    // Every target's port has water.
    bool IsWon() const;
    // The target ports the water does not reach, in the order added.
    std::vector<Port> DryTargets() const;
    // The water runs once every port is joined, or as soon as the lines already win.
    bool WaterRuns() const { return AllPortsJoined() || IsWon(); }

    // The same flood step by step, for water shown moving: water enters a port and runs along its
    // lines; at a line's far end it reaches a port whose pipe passes it on.
    class Pour {
    public:
        explicit Pour(const Board& board);
        struct Run {
            int line;        // index in Lines()
            Port from, to;   // the way the water runs along it
            bool reverse;    // against the way the line was drawn
        };
        // Water enters `port`: the lines it runs along from there, each line once in a pour (none when
        // the port already had water).
        std::vector<Run> Enter(Port port);
        // Water at a line's end reaches `port`: the ports of its pipe it enters next (none for a tap or
        // a target, which only fill).
        std::vector<Port> Reach(Port port);
        bool HasWater(Port port) const { return water_[port]; }
        bool AllTargetsWet() const;

    private:
        const Board& board_;
        std::vector<bool> water_;
        std::vector<bool> ran_;   // a flag a line
    };

private:
    struct PipeInfo {
        Kind kind;
        int first, count;
    };
    void Spread(Pour& pour, Port port) const;

    std::vector<PipeInfo> pipes_;
    std::vector<Pipe> ports_;       // each port's pipe
    std::vector<Line> lines_;
    std::vector<bool> joined_;      // a flag a port
};

/*
 * Runs coroutines one wait at a time on behalf of their owner components. Awaiting a timer, frame,
 * condition or operation records the wait in the promise and suspends; Tick later checks that
 * record and resumes the routine. A routine awaited by another gets no entry of its own: it is
 * linked through child and parent, and control returns to the parent when it ends. Stopping only
 * marks entries dead, and Sweep frees their frames when no routine is running.
 */
#include "engine/core/Routine.h"

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

#include <exception>
#include <limits>
#include <vector>

// ---- promise

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    // The frame stays allocated after this point; the parent's await_resume frees a nested
    // routine, and Sweep frees a root once it sees done.
    promise_type& p = h.promise();
    p.done = true;
    if (p.parent) return p.parent;   // the waiting routine goes on in the same frame
    // With nobody waiting, the no-op handle returns control to whoever called resume().
    return std::noop_coroutine();
}

// Rethrows the current exception to get at its message. Nothing escapes from here, so the
// coroutine goes on to its final suspend and a waiting parent resumes as if the child had ended
// normally.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine stopped by an unknown exception");
    }
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = WaitKind::GameTime;
    // The due moment is absolute: at Time::time 10, a wait of 2 seconds sets until to 12.
    until = Time::time + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = WaitKind::RealTime;
    until = Time::unscaledTime + w.seconds;
    return {};
}

// Awaited inside frame 7, the stored number is 7 and Ready first passes at frameCount 8. Awaited
// between frames at 7, it is 6, so a check at 7 already passes.
std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::Frame;
    // Awaited between frames (start-up, tests), the very next frame counts as the next one.
    frame = static_cast<int64_t>(Time::frameCount) - (Time::inFrame ? 0 : 1);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = WaitKind::Condition;
    condition = std::move(w.condition);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(std::shared_ptr<AsyncOperation> op) {
    wait = WaitKind::Operation;
    operation = std::move(op);
    return {};
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine child) {
    // The awaiter now owns the child's frame but has no destructor. Either await_resume or
    // DestroyChain has to free it.
    return ChildAwaiter{child.Release()};
}

// An empty routine counts as finished: await_suspend is skipped and self stays null, which
// await_resume tests for.
bool Routine::promise_type::ChildAwaiter::await_ready() noexcept { return !child; }

void Routine::promise_type::ChildAwaiter::await_resume() noexcept {
    if (self) {
        // Unlinked before the child is freed, so that Leaf and DestroyChain cannot follow a handle
        // into a destroyed frame.
        self.promise().child = {};
        self.promise().wait = WaitKind::None;
    }
    if (child) child.destroy();
}

std::coroutine_handle<> Routine::promise_type::ChildAwaiter::await_suspend(Handle s) noexcept {
    self = s;
    self.promise().wait = WaitKind::Child;
    // Both links must be in place before the child starts: Leaf finds the child from the root
    // through this one, and the child's final suspend finds its way back through parent.
    self.promise().child = child;
    child.promise().parent = self;
    return child;   // run the child now, up to its first wait
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

// ---- scheduler

namespace {
struct Entry {
    uint64_t id;
    Routine::Handle root;
    // Reads as empty once the component is destroyed, which is how Tick notices an entry without
    // an owner.
    Ref<Component> owner;
    bool dead = false;
    uint64_t lastTick = 0;
};
struct Scheduler {
    std::vector<Entry> entries;
    uint64_t nextId = 1;
    uint64_t tick = 1;
    // Depth of nested resume() calls, since a running routine may start another. Sweep does
    // nothing above zero, because a frame must not be destroyed while it executes.
    int running = 0;
};
Scheduler& Sch() {
    static Scheduler s;
    return s;
}

// Follows the child links to the routine that holds the actual wait: if A awaits B and B awaits C,
// this returns C. Resuming A instead would run it past its co_await before B has ended.
Routine::Handle Leaf(Routine::Handle h) {
    while (h.promise().wait == Routine::WaitKind::Child && h.promise().child && !h.promise().child.promise().done)
        h = h.promise().child;
    return h;
}

// Frees a routine and every nested routine it waits for, innermost first.
void DestroyChain(Routine::Handle h) {
    // The links live inside the frames, so the whole chain is collected before the first one is
    // destroyed.
    std::vector<Routine::Handle> chain;
    for (Routine::Handle c = h; c; c = (c.promise().wait == Routine::WaitKind::Child ? c.promise().child : Routine::Handle{}))
        chain.push_back(c);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) it->destroy();
}

// The 1e-9 slack accepts rounding in summed frame times: with until at 12, a clock at
// 11.9999999995 is due. An empty condition or operation counts as ready, so it cannot block the
// routine forever.
bool Ready(Routine::promise_type& p) {
    switch (p.wait) {
        case Routine::WaitKind::None: return true;
        case Routine::WaitKind::Frame: return static_cast<int64_t>(Time::frameCount) > p.frame;
        case Routine::WaitKind::GameTime: return Time::time + 1e-9 >= p.until;
        case Routine::WaitKind::RealTime: return Time::unscaledTime + 1e-9 >= p.until;
        case Routine::WaitKind::Condition: return !p.condition || p.condition();
        case Routine::WaitKind::Operation: return !p.operation || p.operation->isDone;
        case Routine::WaitKind::Child: return false;
    }
    return true;
}

void Sweep() {
    Scheduler& s = Sch();
    // Dead entries then stay in the list until a later Sweep, so other loops have to skip them.
    if (s.running) return;
    std::vector<Entry> keep;
    keep.reserve(s.entries.size());
    for (Entry& e : s.entries) {
        if (e.dead || e.root.promise().done) DestroyChain(e.root);
        else keep.push_back(e);
    }
    s.entries.swap(keep);
}

// Resumes the innermost waiting routine of one entry.
void Resume(Entry& e) {
    Routine::Handle leaf = Leaf(e.root);
    // The old wait is cleared before resuming because the routine records its next one while it
    // runs; clearing afterwards would erase it.
    leaf.promise().wait = Routine::WaitKind::None;
    leaf.promise().condition = nullptr;
    leaf.promise().operation.reset();
    ++Sch().running;
    leaf.resume();
    --Sch().running;
}
}  // namespace

uint64_t Routines::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    Scheduler& s = Sch();
    uint64_t id = s.nextId++;
    // Listed before its first run, so a StopAllOf made from inside the routine already finds it.
    s.entries.push_back({id, h, Ref<Component>(owner), false, s.tick});
    // Runs at once up to the first wait; the entry is found again by id (the vector may grow).
    ++s.running;
    h.resume();
    --s.running;
    Sweep();
    return id;
}

// An unknown id changes nothing. A routine that stops itself still runs on to its next wait, as
// Sweep cannot free it before then.
void Routines::Stop(uint64_t id) {
    for (Entry& e : Sch().entries)
        if (e.id == id) e.dead = true;
    Sweep();
}

void Routines::StopAllOf(const Component* owner) {
    bool any = false;
    // Entries whose owner is already gone are marked too, whichever component was asked for.
    for (Entry& e : Sch().entries)
        if (e.owner.Get() == owner || !e.owner) { e.dead = true; any = true; }
    if (any) Sweep();
}

void Routines::Tick() {
    Scheduler& s = Sch();
    ++s.tick;
    // Fixed before the loop, so routines started during this tick, which have already run to their
    // first wait, are not visited until the next one.
    size_t n = s.entries.size();
    for (size_t i = 0; i < n && i < s.entries.size(); ++i) {
        Entry& e = s.entries[i];
        if (e.dead || e.root.promise().done) continue;
        if (!e.owner) { e.dead = true; continue; }
        if (e.lastTick == s.tick) continue;
        Routine::Handle leaf = Leaf(e.root);
        if (!Ready(leaf.promise())) continue;
        // Written before Resume, because the routine may start others and the growing vector would
        // leave e dangling.
        e.lastTick = s.tick;
        uint64_t id = e.id;
        Resume(e);
        (void)id;
    }
    Sweep();
}

void Routines::Clear() {
    Scheduler& s = Sch();
    for (Entry& e : s.entries) e.dead = true;
    Sweep();
}

size_t Routines::Count() {
    size_t n = 0;
    for (Entry& e : Sch().entries)
        if (!e.dead && !e.root.promise().done) ++n;
    return n;
}

// Gives infinity when nothing is waiting. Game time is converted to real seconds: until 12 at time
// 10 with timeScale 0.5 gives 4. At timeScale 0 such a wait cannot end, so it adds nothing.
double Routines::SecondsUntilDue() {
    double due = std::numeric_limits<double>::infinity();
    for (Entry& e : Sch().entries) {
        if (e.dead || e.root.promise().done) continue;
        Routine::promise_type& p = Leaf(e.root).promise();
        switch (p.wait) {
            case Routine::WaitKind::GameTime:
                due = std::min(due, Time::timeScale > 0 ? (p.until - Time::time) / Time::timeScale
                                                        : std::numeric_limits<double>::infinity());
                break;
            case Routine::WaitKind::RealTime: due = std::min(due, p.until - Time::unscaledTime); break;
            // Frames, conditions and operations have no known due time and must be polled, hence
            // 0.
            default: due = 0; break;
        }
    }
    return due;
}

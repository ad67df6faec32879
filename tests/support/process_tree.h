#pragma once
// Whether the test program and every process it started (simulated peers, socat, ser2net and what
// they started in turn) have nothing to do at this moment: no thread of theirs is running or
// waiting for a processor.

#include <sys/types.h>

namespace rig {

// True when every thread of this process except skipThread, and every thread of its descendants,
// sleeps (waits for input, a timer, a lock or a child). A thread that runs or waits for a processor
// or for the disk counts as busy.
bool processTreeAsleep(pid_t skipThread);

// True when no unbound kernel worker ("kworker/u...") runs, waits for a processor or waits in the
// kernel. Bytes written to a pseudo-terminal reach its other side through such a worker, not through
// any process: while they are on their way, the processes at both ends can all sleep, but a worker
// has been woken to pass them on.
bool kernelWorkersIdle();

}  // namespace rig

// The one background worker of all trees: it builds the position caches of
// queued trees off the GUI thread and reports to each tree by WM_CHANGESTATE.
#pragma once

namespace lazytree {

class TBaseLazyTree;

// Called by every tree's constructor: creates the worker with the first tree.
void AcquireWorker();
// Called by every tree's destructor: stops the tree's validation, waiting
// until the worker has left it, and ends the worker with the last tree.
void ReleaseWorker(TBaseLazyTree* tree);
bool WorkerExists();
// Queues the tree once (it leaves tsStopValidation first) and wakes the worker.
void QueueTreeForValidation(TBaseLazyTree* tree);
// Takes the tree off the queue.
void RemoveTreeFromWorker(TBaseLazyTree* tree);
// Whether the worker is validating this tree right now.
bool WorkerIsOn(const TBaseLazyTree* tree);

}  // namespace lazytree

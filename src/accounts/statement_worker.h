// The statement print worker: the one second thread of the program. It prints the jobs of the
// queue "Statment" one by one (statements, then their envelopes), keeping after each job what it
// has done (the queue rewritten with its sync every few jobs, a count of the jobs since in
// between), and talks to the interface through two shared cells. It owns no window: its progress
// window and its question are shown by the interface thread while it waits.
#pragma once
#include <atomic>
#include <string>
#include <vector>

// 0 no worker (or told to stop); positive the worker's thread handle, running; negative the
// negated handle, paused. Changed only by compare-exchange (or exchange to 0), so neither side
// ever revives a cell the other has cleared; the side that clears it releases the thread.
extern std::atomic<int> StatementThreadHandle;
// 2 printing; 1 printing, envelope question still due; negative paused by the worker window's
// Pause; 0 stopped (the worker's end, or Cancel).
extern std::atomic<int> StatementPrintState;

// The queue file, and its job kinds.
extern const char* const StatementQueueFileName;  // "Statment"
// "s" + client file + 0x87 + statement date + 0x87 + notes.
std::string StatementJob(const std::string& clientFile, const std::string& statementDate, const std::string& notes);
// "e" + client file.
std::string EnvelopeJob(const std::string& clientFile);

// The queue's jobs in order, as the worker left them: the queue file with the jobs done since it
// was written (the worker's count "Statment.don") taken off. Empty when the file is missing or
// cannot be read.
std::vector<std::string> ReadStatementQueue();
// Writes a new queue whole through the worker's scratch file and the replace (with its sync), so
// an end of the program in the middle leaves the old queue or the new one, never a cut one. 0 when
// written.
int WriteStatementQueue(const std::vector<std::string>& jobs);
// Empties the queue (and the count of jobs done in it).
void DeleteStatementQueue();

// The lock that makes one workstation the owner of the queue: taken by the batch before it looks
// at the queue, handed to the worker, released when the worker ends. False when another
// workstation holds it (a batch is printing there).
bool TakeStatementQueueLock();
void ReleaseStatementQueueLock();
bool HoldsStatementQueueLock();

// The worker's own print file: never the main thread's scratch names, and not "*.tmp", so no
// workstation's start-up clean-up takes it while the worker prints.
std::string WorkerScratchFileName();

// Starts the worker on the queue file as it stands, with the queue lock held. False (lock
// released) when the thread could not be started.
bool StartStatementWorker();
// The worker's entry.
void StatementPrintThread(void* arg);
// True while a worker thread has not yet returned (it may outlive its cleared cell briefly).
bool StatementWorkerAlive();

// Jobs in the default printer's queue; 0 when it cannot be read (and always for the PDF printer).
int CountPrinterJobs();
// The worker window's buttons. Cancel asks first, since the jobs not yet printed are then lost.
void CancelStatementPrinting();
// Returns the new state: negative while paused.
int TogglePauseStatementPrinting();

// The worker window while it is open (tests), else 0.
int StatementWorkerWindow();
